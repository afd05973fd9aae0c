#pragma once
// One World with the sandbox sea, the ship templates and an offline room, the scene "BattleMap"
// (build index 2) whose scripts object carries the online battle screen (or, for the campaign
// level, "BattleMap 1" at index 3 with the level screen), an empty "MainMenu" at index 0, the
// main camera with its crosshair and, when asked, the player's ship with MyCamera and
// HUDController. Preferences and shared state that the screen reads at its start are set by the
// caller's set-up step, before the scene loads.

#include <functional>
#include <string>

#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/math/quat.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_test_driver.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/control/new_ui_controller.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/ships/battle_scoreboard.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "net/network_service.h"
#include "scenes/prefab_catalog.h"
#include "scenes/sandbox_scene.h"
#include "scenes/scene_catalog.h"
#include "tests/support/bare_battle_services.h"

namespace bs::screentest {

inline constexpr float kFrame = World::kDefaultFrameTime;

struct ScreenSetup {
  bool level_screen = false;
  bool with_ship = true;
  bool skip_button = false;
  int screen_width = 1280;
  int screen_height = 720;
  std::function<void(World&)> before_load;
};

class ScreenScene {
 public:
  explicit ScreenScene(ScreenSetup setup = {}) : driver(Prepare(setup)) {
    GameData& data = GameData::Of(world);
    if (setup.before_load) setup.before_load(world);
    world.scenes().LoadScene(setup.level_screen ? "BattleMap 1" : "BattleMap");
    world.Step(kFrame);
    data.IS_CONNECTION_OK = true;

    camera = world.CreateObject("Main Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->AddComponent<Camera>();
    world.CreateObject("Croshair", camera)->transform().SetLocalPosition({0, -2, 20});

    if (setup.with_ship) {
      GameObject* object = net->Instantiate("Etruscan", Vec3::zero(), Quat::Identity(), 0);
      ship = object->GetComponent<ShipController>();
      hud = object->AddComponent<HUDController>();
      cam = object->AddComponent<MyCamera>();
      data.MY_SHIP = object;
      world.Step(kFrame);
      ship->ActivateShip();
    }
    world.Step(kFrame);
  }

  UI_Battle& screen() { return *UI_Battle::instance(world); }
  NewUi_Controller& level() { return *NewUi_Controller::instance(world); }
  bool Shown(std::string_view name) {
    GameObject* object = world.Find(name);
    return object != nullptr && object->activeInHierarchy();
  }

  World world;
  Input* input = nullptr;
  net::NetworkService* net = nullptr;
  UiTestDriver driver;
  GameObject* camera = nullptr;
  ShipController* ship = nullptr;
  HUDController* hud = nullptr;
  MyCamera* cam = nullptr;

 private:
  // Everything the driver needs exists before it is made.
  World& Prepare(const ScreenSetup& setup) {
    RegisterGameLayers(world);
    RegisterPrefabs(world);
    const bool skip = setup.skip_button;
    world.scenes().Register("MainMenu", 0, [](World&) {});
    world.scenes().Register("BattleMap", 2, [skip](World& w) {
      BuildSandboxScene(w);
      BuildParticleEfects(w);
      GameObject* scripts = w.CreateObject("Scripts");
      scripts->SetTag("_Scripts");
      UI_Battle* screen = BuildBattleScreen(w, *scripts, {skip});
      testsupport::ProvideBareBattleServices(w);
      w.services().Provide<ShipThrottle>(*screen);
      w.services().Provide<ReloadIndicators>(*screen);
      w.services().Provide<BattleScoreboard>(*screen);
    });
    world.scenes().Register("BattleMap 1", 3, [](World& w) {
      BuildSandboxScene(w);
      BuildParticleEfects(w);
      GameObject* scripts = w.CreateObject("Scripts");
      scripts->SetTag("_Scripts");
      NewUi_Controller* screen = BuildLevelScreen(w, *scripts);
      testsupport::ProvideBareBattleServices(w);
      w.services().Provide<ShipThrottle>(*screen);
      w.services().Provide<ReloadIndicators>(*screen);
    });
    ui::InstallUiSystems(world);
    input = world.FindSystem<Input>();
    input->SetScreenSize(setup.screen_width, setup.screen_height);
    net = &world.AddSystem<net::NetworkService>();
    net->CreateRoom({1, false, true});
    return world;
  }
};

}  // namespace bs::screentest
