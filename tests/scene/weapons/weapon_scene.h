#pragma once
// One World with a calm sea, a camera, the ball pools and an offline room, for scene tests of
// guns and balls: the local player is master, so every message runs here at once. Ships are
// plain test hulls with the three gun groups.

#include <string>
#include <vector>

#include "content/balls/aim_path_parts.h"
#include "content/balls/ball_prefabs.h"
#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/ui/image.h"
#include "game/core/game_data.h"
#include "game/effects/choose_attack.h"
#include "game/effects/earned_gold.h"
#include "game/effects/particle_efects.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "game/weapons/ball_long_range.h"
#include "game/weapons/ball_short_range_path.h"
#include "game/weapons/gun.h"
#include "game/weapons/gun_rpc.h"
#include "net/network_service.h"
#include "net/network_view.h"
#include "tests/support/bare_battle_services.h"

namespace bs::weapontest {

inline constexpr const char* kShip = "TestShip";
inline constexpr const char* kAiShip = "AI_TestShip";
inline constexpr int kReward = 10;
// The deck gun's muzzle is straight above the ship's origin.
inline constexpr float kDeckGunHeight = 3.0f;
// Points of an aim ribbon and the flight time between two of them.
inline constexpr int kPathPoints = aim_path_parts::kRibbonPoints;
inline constexpr float kPathStep = aim_path_parts::kTimerPlus;

// The hull is a box 6 wide, 6 high (from 1 under the water) and 20 long.
inline GameObject* BuildTestShip(World& world, const char* name, bool ai) {
  GameObject* root = world.CreateObject(name);
  root->AddComponent<net::NetworkView>();
  auto* ship = root->AddComponent<ShipController>();
  ship->IsAi = ai;
  ship->MyDamegaReward = kReward;
  root->AddComponent<ShipGameStats>();
  root->AddComponent<GunRPC>();
  root->AddComponent<BoxCollider>(Vec3{0, 2, 0}, Vec3{6, 6, 20});
  ship->Flames = world.CreateObject("Flames", root);

  auto add_group = [&](const char* group_name, Gun::GunType type, int barrels, Vec3 muzzle) {
    GameObject* group = world.CreateObject(group_name, root);
    auto* gun = group->AddComponent<Gun>();
    gun->ThisGun = type;
    gun->MaxNegRotX = -20.0f;
    gun->MaxRangeGraphic = world.CreateObject("Range", group);
    for (int i = 0; i < barrels; ++i) {
      GameObject* barrel = world.CreateObject("Barrel" + std::to_string(i), group);
      GameObject* holder = world.CreateObject("Cannon Holder", barrel);
      GameObject* cannon = world.CreateObject("Cannon", holder);
      GameObject* spawn = world.CreateObject("SpawnBall", cannon);
      spawn->transform().SetPosition(muzzle + Vec3{0, 0, static_cast<float>(i)});
      gun->Guns.emplace_back(barrel);
    }
    return group;
  };
  add_group("LongRangeGun", Gun::GunType::LongRangeGun, 2, {0, kDeckGunHeight, 0});
  GameObject* left = add_group("LeftGuns", Gun::GunType::LeftGuns, 3, {-3.5f, 2, -1});
  left->transform().SetLocalEulerAngles({0, 270, 0});
  // The left broadside shows its aim path.
  AddBroadsideAimPath(world, *left->GetComponent<Gun>(), *world.CreateObject("Pivot", left));
  add_group("RightGuns", Gun::GunType::RightGuns, 3, {3.5f, 2, -1});
  return root;
}

class WeaponScene {
 public:
  // The online free-for-all map's build index; 3 is the campaign level scene.
  explicit WeaponScene(int build_index = 2) {
    RegisterBallPrefabs(world);
    RegisterEffectPrefabs(world);
    world.prefabs().Register(kShip, [](World& w) { return BuildTestShip(w, kShip, false); });
    world.prefabs().Register(kAiShip, [](World& w) { return BuildTestShip(w, kAiShip, true); });
    world.scenes().Register("Weapons", build_index, [](World& w) {
      GameObject* sea = w.CreateObject("Sea");
      sea->AddComponent<PlaneCollider>();
      sea->SetTag("Water");
      GameObject* camera = w.CreateObject("Main Camera");
      camera->SetTag(Camera::kMainCameraTag);
      camera->AddComponent<Camera>();
      BuildParticleEfects(w);
      testsupport::ProvideBareBattleServices(w);
    });
    net = &world.AddSystem<net::NetworkService>();
    net->SetOfflineMode(true);
    net->CreateRoom({1, false, true});
    world.CreateObject("ChooseAttack")->AddComponent<ChooseAttack>();
    world.scenes().LoadScene("Weapons");
    world.Step(World::kDefaultFrameTime);
    camera_object = world.FindWithTag(Camera::kMainCameraTag);
    pool = ParticleEfects::Instance(world);
    GameData::Of(world).IS_CONNECTION_OK = true;
  }

  // A networked ship of this peer (the room's for an AI ship), started and shown at pos.
  ShipController& Spawn(bool ai, Vec3 pos, float yaw = 0.0f) {
    GameObject* object = ai ? net->InstantiateRoomObject(kAiShip, pos, Quat::Euler(0, yaw, 0), 0)
                            : net->Instantiate(kShip, pos, Quat::Euler(0, yaw, 0), 0);
    world.Step(World::kDefaultFrameTime);
    auto& ship = *object->GetComponent<ShipController>();
    ship.SetSpeed(0.0f);
    ship.ActivateShip();
    ship.SetSpeed(0.0f);
    for (Gun* gun : Guns(ship)) gun->RestartGuns();
    return ship;
  }

  static std::vector<Gun*> Guns(ShipController& ship) {
    return ship.gameObject().GetComponentsInChildren<Gun>(true);
  }
  static Gun& Group(ShipController& ship, Gun::GunType type) {
    for (Gun* gun : Guns(ship)) {
      if (gun->ThisGun == type) return *gun;
    }
    throw std::logic_error("no such gun group");
  }
  static ShipGameStats& Stats(ShipController& ship) { return *ship.GetComponent<ShipGameStats>(); }
  static int Fires(ShipController& ship) { return ship.Flames->transform().childCount(); }

  static int InFlight(const std::vector<Ref<GameObject>>& balls) {
    int n = 0;
    for (const auto& ball : balls) n += ball && ball->activeSelf() ? 1 : 0;
    return n;
  }

  // Gold figures for the shooter's hits, placed idle in the scene.
  void AddGoldFigures(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject* figure = world.CreateObject("Gold" + std::to_string(i));
      figure->AddComponent<EarnedGold>();
      figure->SetActive(false);
      pool->GoldsToGet.emplace_back(figure);
    }
  }

  void StepSeconds(float seconds) { world.StepSeconds(seconds); }

  World world;
  net::NetworkService* net = nullptr;
  GameObject* camera_object = nullptr;
  ParticleEfects* pool = nullptr;
};

}  // namespace bs::weapontest
