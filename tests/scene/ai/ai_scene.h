#pragma once
// One World with the sandbox sea and rocks, the ship templates and an offline room (the local
// player is master), for scene tests of AI captains. Ships stand still at throttle 0 unless a test
// says otherwise, so that distances stay where the test put them; a captain's course simulation
// still sails at each ship's full speed.

#include <cstdint>
#include <set>
#include <string>

#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "game/ai/ai.h"
#include "game/ai/ai_crew.h"
#include "game/core/game_data.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/ball_long_range.h"
#include "game/weapons/gun.h"
#include "net/network_service.h"
#include "scenes/prefab_catalog.h"
#include "scenes/sandbox_scene.h"
#include "scenes/scene_catalog.h"
#include "tests/support/bare_battle_services.h"

namespace bs::aitest {

inline constexpr float kFrame = World::kDefaultFrameTime;

// Counts deck-gun balls as they are launched: a ball that is in flight now and was not in the
// previous frame.
class ShotCounter : public Component {
 public:
  int shots = 0;
  void LateUpdate() override {
    std::set<std::uint64_t> now;
    for (BallLongRange* ball : world().FindObjectsOfType<BallLongRange>()) {
      now.insert(ball->instanceId());
      if (!flying_.contains(ball->instanceId())) ++shots;
    }
    flying_ = std::move(now);
  }

 private:
  std::set<std::uint64_t> flying_;
};

class AiScene {
 public:
  AiScene() {
    RegisterGameLayers(world);
    RegisterPrefabs(world);
    world.scenes().Register("Battle", 2, [](World& w) {
      BuildSandboxScene(w);
      BuildParticleEfects(w);
      testsupport::ProvideBareBattleServices(w);
      w.services().Emplace<ShipThrottle, testsupport::TestThrottle>(0.0f);
    });
    net = &world.AddSystem<net::NetworkService>();
    net->CreateRoom({1, false, true});
    world.scenes().LoadScene("Battle");
    world.Step(kFrame);
    GameData::Of(world).IS_CONNECTION_OK = true;
    counter = world.CreateObject("Shot counter")->AddComponent<ShotCounter>();
  }

  // A room-owned AI ship shown at pos heading yaw degrees; with a captain when asked.
  ShipController& Spawn(Vec3 pos, float yaw = 0.0f, bool captain = false,
                        const std::string& resource = "AI_Etruscan") {
    GameObject* object = net->InstantiateRoomObject(resource, pos, Quat::Euler(0, yaw, 0), 0);
    if (captain) AddAiCaptain(*object);
    world.Step(kFrame);
    auto& ship = *object->GetComponent<ShipController>();
    ship.ActivateShip();
    return ship;
  }

  static AI& Captain(ShipController& ship) { return *ship.GetComponent<AI>(); }
  static GameObject& Marker(ShipController& ship) {
    return ship.transform().Find("TargetPoint")->gameObject();
  }
  // The last heading order the ship sent, shown by its heading marker.
  static Vec3 Ordered(ShipController& ship) { return ship.DirectionFlag->transform().position(); }

  void StepSeconds(float seconds) { world.StepSeconds(seconds); }

  World world;
  net::NetworkService* net = nullptr;
  ShotCounter* counter = nullptr;
};

}  // namespace bs::aitest
