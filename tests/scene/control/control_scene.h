#pragma once
// One World with the sandbox sea and rocks, the ship templates, an offline room, the main camera
// with its crosshair, and the online battle screen, whose buttons are named after the operations
// they trigger: the three gun buttons, the shoot button and the two turn buttons. The player's
// ship carries MyCamera and HUDController.

#include <optional>
#include <stdexcept>
#include <string>

#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/math/quat.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_test_driver.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/ships/battle_scoreboard.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/gun.h"
#include "net/network_service.h"
#include "scenes/prefab_catalog.h"
#include "scenes/sandbox_scene.h"
#include "scenes/scene_catalog.h"
#include "tests/support/bare_battle_services.h"

namespace bs::controltest {

inline constexpr float kFrame = World::kDefaultFrameTime;
inline constexpr int kScreenHeight = 720;

class ControlScene {
 public:
  explicit ControlScene(const std::string& ship_resource = "Etruscan",
                        std::optional<float> sensitivity = std::nullopt) {
    RegisterGameLayers(world);
    RegisterPrefabs(world);
    world.scenes().Register("Battle", 2, [](World& w) {
      BuildSandboxScene(w);
      BuildParticleEfects(w);
      testsupport::ProvideBareBattleServices(w);
    });
    ui::InstallUiSystems(world);
    input = world.FindSystem<Input>();
    input->SetScreenSize(1280, kScreenHeight);
    net = &world.AddSystem<net::NetworkService>();
    net->CreateRoom({1, false, true});
    world.scenes().LoadScene("Battle");
    world.Step(kFrame);
    GameData::Of(world).IS_CONNECTION_OK = true;

    camera = world.CreateObject("Main Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->AddComponent<Camera>();
    GameObject* mark = world.CreateObject("Croshair", camera);
    mark->transform().SetLocalPosition({0, -2, 20});
    BuildScreen();

    if (sensitivity) SecurePrefs::SetFloat(world, pref_keys::kAIM_SENSITIVITY.name, *sensitivity);
    GameObject* object = net->Instantiate(ship_resource, Vec3::zero(), Quat::Identity(), 0);
    ship = object->GetComponent<ShipController>();
    hud = object->AddComponent<HUDController>();
    hud->MyCameraSpeed = 0.5f;
    cam = object->AddComponent<MyCamera>();
    GameData::Of(world).MY_SHIP = object;
    world.Step(kFrame);
    ship->ActivateShip();
    world.Step(kFrame);
  }

  // The online battle screen on the scripts object, at full throttle.
  void BuildScreen() {
    screen = BuildBattleScreen(world, *world.FindWithTag("_Scripts"));
    screen->speedHolder->SetValue(1.0f);
    world.services().Provide<ShipThrottle>(*screen);
    world.services().Provide<ReloadIndicators>(*screen);
    world.services().Provide<BattleScoreboard>(*screen);
  }

  Gun& Group(Gun::GunType type) {
    for (Gun* gun : ship->gameObject().GetComponentsInChildren<Gun>(true)) {
      if (gun->ThisGun == type) return *gun;
    }
    throw std::logic_error("ship without that gun group");
  }
  Gun* Active() { return MyCamera::ActiveGun(world).get(); }

  // One finger report, then one frame.
  void Touch(int finger, TouchPhase phase, Vec2 at) {
    input->InjectTouch(finger, phase, at);
    world.Step(kFrame);
  }
  // A finger that goes down at from and moves by the given offsets, one frame each.
  void Drag(int finger, Vec2 from, std::initializer_list<Vec2> moves, bool lift = true) {
    Touch(finger, TouchPhase::kBegan, from);
    Vec2 at = from;
    for (Vec2 move : moves) {
      at = at + move;
      Touch(finger, TouchPhase::kMoved, at);
    }
    if (lift) Touch(finger, TouchPhase::kEnded, at);
  }

  World world;
  Input* input = nullptr;
  net::NetworkService* net = nullptr;
  GameObject* camera = nullptr;
  ShipController* ship = nullptr;
  HUDController* hud = nullptr;
  MyCamera* cam = nullptr;
  UI_Battle* screen = nullptr;
};

}  // namespace bs::controltest
