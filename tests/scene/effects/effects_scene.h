#pragma once
// One World with the game's prefabs and sounds, the sea named and tagged as wreckage and debris
// expect it, a camera over the middle of the sea, the effect pools and an offline room where
// this peer is master: catalogue ships and their AI twins can be spawned, hit and sunk here.

#include <string>

#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/physics/plane_collider.h"
#include "game/core/game_data.h"
#include "game/effects/explosion_ship_parts.h"
#include "game/effects/particle_efects.h"
#include "game/ships/ship_controller.h"
#include "net/network_service.h"
#include "scenes/scene_catalog.h"
#include "tests/support/bare_battle_services.h"

namespace bs::effectstest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr Vec3 kCameraAt{0.0f, 30.0f, -60.0f};

class EffectsScene {
 public:
  EffectsScene() {
    RegisterGame(world);
    world.scenes().Register("Effects", SceneManager::kNoBuildIndex, [](World& w) {
      GameObject* sea = w.CreateObject(ExplosionShipParts::kSeaName);
      sea->SetTag("Water");
      sea->SetLayer(w.layers().NameToLayer("Water"));
      sea->AddComponent<PlaneCollider>();
      GameObject* camera = w.CreateObject("Main Camera");
      camera->SetTag(Camera::kMainCameraTag);
      camera->AddComponent<Camera>();
      camera->transform().SetPosition(kCameraAt);
      BuildParticleEfects(w);
      testsupport::ProvideBareBattleServices(w);
    });
    net = &world.AddSystem<net::NetworkService>();
    net->SetOfflineMode(true);
    net->CreateRoom({1, false, true});
    world.scenes().LoadScene("Effects");
    world.Step(kFrame);
    pool = ParticleEfects::Instance(world);
    GameData::Of(world).IS_CONNECTION_OK = true;
  }

  // An AI-captained catalogue ship of the room, shown at pos and lying still.
  ShipController& SpawnAi(const std::string& design, Vec3 pos) {
    GameObject* object = net->InstantiateRoomObject("AI_" + design, pos, Quat::Identity(), 0);
    world.Step(kFrame);
    auto& ship = *object->GetComponent<ShipController>();
    ship.SetSpeed(0.0f);
    ship.ActivateShip();
    ship.SetSpeed(0.0f);
    world.Step(kFrame);
    return ship;
  }

  World world;
  net::NetworkService* net = nullptr;
  ParticleEfects* pool = nullptr;
};

}  // namespace bs::effectstest
