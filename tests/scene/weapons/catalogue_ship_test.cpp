// The weapons on the catalogue ships: their deck guns and broadsides against another ship's
// hull in the battle map, with every template of the game registered.

#include <gtest/gtest.h>

#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "game/core/game_data.h"
#include "game/effects/particle_efects.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/gun.h"
#include "game/weapons/gun_rpc.h"
#include "net/offline_network.h"
#include "scenes/prefab_catalog.h"
#include "scenes/sandbox_scene.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

class CatalogueBattle {
 public:
  CatalogueBattle() {
    RegisterGameLayers(world);
    RegisterPrefabs(world);
    world.scenes().Register("BattleMap", 2, [](World& w) {
      BuildSandboxScene(w);
      BuildParticleEfects(w);
    });
    net = &world.AddSystem<net::OfflineNetwork>();
    net->SetOfflineMode(true);
    net->CreateRoom({1, false, true});
    world.scenes().LoadScene("BattleMap");
    world.Step(World::kDefaultFrameTime);
    GameData::Of(world).IS_CONNECTION_OK = true;
  }

  ShipController& Spawn(const std::string& resource, Vec3 pos) {
    const bool ai = resource.rfind("AI_", 0) == 0;
    GameObject* object = ai ? net->InstantiateRoomObject(resource, pos, Quat::Identity(), 0)
                            : net->Instantiate(resource, pos, Quat::Identity(), 0);
    world.Step(World::kDefaultFrameTime);
    auto& ship = *object->GetComponent<ShipController>();
    ship.ActivateShip();
    ship.SetSpeed(0);
    ship.SetRotationSpeed(0);
    return ship;
  }

  World world;
  net::OfflineNetwork* net = nullptr;
};

Gun& DeckGun(ShipController& ship) {
  for (Gun* gun : ship.gameObject().GetComponentsInChildren<Gun>(true)) {
    if (gun->ThisGun == Gun::GunType::LongRangeGun) return *gun;
  }
  throw std::logic_error("no deck gun");
}

TEST(CatalogueShips, DeckGunAndBroadsideBallsHitAnotherCatalogueShip) {
  CatalogueBattle battle;
  ShipController& player = battle.Spawn("Etruscan", {0, 0, -400});
  ShipController& enemy = battle.Spawn("AI_nina", {0, 0, -320});
  const int health = enemy.CurentHealth();
  ASSERT_GT(health, 0);
  Gun& deck = DeckGun(player);
  deck.ShootLongRange(enemy.transform().position(), false);
  battle.world.StepSeconds(2.5f);
  EXPECT_EQ(enemy.CurentHealth(), health - deck.Damage());

  net::MessageInfo now;
  now.timestamp = battle.net->time();
  player.GetComponent<GunRPC>()->ShootSR({0, 2, -340}, Quat::Identity(), 0, 100, 11, now);
  battle.world.StepSeconds(0.3f);
  EXPECT_EQ(enemy.CurentHealth(), health - deck.Damage() - 11);
  EXPECT_EQ(enemy.Flames->transform().childCount(), 1);
}

}  // namespace
}  // namespace bs
