#pragma once
// One World with the battle map's sea, rocks and effect pools, the ship templates and an offline
// room, for
// scene tests of ships: the local player is master and every message runs here at once.

#include <string>
#include <vector>

#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "game/core/game_data.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "net/network_service.h"
#include "scenes/prefab_catalog.h"
#include "scenes/sandbox_scene.h"
#include "scenes/scene_catalog.h"
#include "tests/support/bare_battle_services.h"

namespace bs::shiptest {

// The online free-for-all map's build index: ramming is an exchange between two ships there.
inline constexpr int kBattleMapIndex = 2;

class ShipScene {
 public:
  explicit ShipScene(int build_index = kBattleMapIndex) {
    RegisterGameLayers(world);
    RegisterPrefabs(world);
    world.scenes().Register("Battle", build_index, [](World& w) {
      BuildSandboxScene(w);
      BuildParticleEfects(w);
      testsupport::ProvideBareBattleServices(w);
    });
    net = &world.AddSystem<net::NetworkService>();
    net->CreateRoom({1, false, true});
    world.scenes().LoadScene("Battle");
    world.Step(World::kDefaultFrameTime);
    GameData::Of(world).IS_CONNECTION_OK = true;
  }

  // A networked ship made here (the room's for AI ships), shown at pos heading yaw degrees.
  ShipController& Spawn(const std::string& resource, Vec3 pos, float yaw = 0.0f) {
    const bool ai = resource.rfind("AI_", 0) == 0;
    GameObject* object = ai ? net->InstantiateRoomObject(resource, pos, Quat::Euler(0, yaw, 0), 0)
                            : net->Instantiate(resource, pos, Quat::Euler(0, yaw, 0), 0);
    auto& ship = *object->GetComponent<ShipController>();
    world.Step(World::kDefaultFrameTime);  // started
    ship.ActivateShip();
    return ship;
  }

  static ShipGameStats& Stats(ShipController& ship) { return *ship.GetComponent<ShipGameStats>(); }

  void StepSeconds(float seconds) { world.StepSeconds(seconds); }

  World world;
  net::NetworkService* net = nullptr;
};

}  // namespace bs::shiptest
