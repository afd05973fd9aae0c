// The weapons on the catalogue ships: their deck guns and broadsides against another ship's
// hull in the battle map, with every template of the game registered.

#include <gtest/gtest.h>

#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "game/core/game_data.h"
#include "game/effects/particle_efects.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/ball_short_range.h"
#include "game/weapons/gun.h"
#include "game/weapons/gun_rpc.h"
#include "net/network_service.h"
#include "scenes/prefab_catalog.h"
#include "scenes/sandbox_scene.h"
#include "scenes/scene_catalog.h"
#include "tests/support/bare_battle_services.h"

namespace bs {
namespace {

// Sets up an offline battle map with the catalogue's ship prefabs and fires their guns at another
// ship or out to sea. CatalogueBattle owns the World and registers layers and prefabs before the
// scene loads; Spawn then places a ship and stops it, so that aim points stay true. Group and
// DeckGun find a gun group on a spawned ship. The tests fire, step the world through the flight
// and read hull health, the children of Flames and the pool's active balls.
class CatalogueBattle {
 public:
  CatalogueBattle() {
    RegisterGameLayers(world);
    RegisterPrefabs(world);
    world.scenes().Register("BattleMap", 2, [](World& w) {
      BuildSandboxScene(w);
      BuildParticleEfects(w);
      testsupport::ProvideBareBattleServices(w);
    });
    net = &world.AddSystem<net::NetworkService>();
    net->SetOfflineMode(true);
    net->CreateRoom({1, false, true});
    world.scenes().LoadScene("BattleMap");
    world.Step(World::kDefaultFrameTime);
    GameData::Of(world).IS_CONNECTION_OK = true;
  }

  // The AI_ prefix selects a room object in place of the player's own. The frame stepped here lets
  // the ship start before it is activated, and the speeds are zeroed after that.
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
  net::NetworkService* net = nullptr;
};

Gun& Group(ShipController& ship, Gun::GunType type) {
  for (Gun* gun : ship.gameObject().GetComponentsInChildren<Gun>(true)) {
    if (gun->ThisGun == type) return *gun;
  }
  throw std::logic_error("no such gun group");
}

Gun& DeckGun(ShipController& ship) {
  return Group(ship, Gun::GunType::LongRangeGun);
}

TEST(CatalogueShips, DeckGunAndBroadsideBallsHitAnotherCatalogueShip) {
  CatalogueBattle battle;
  ShipController& player = battle.Spawn("Etruscan", {0, 0, -400});
  ShipController& enemy = battle.Spawn("AI_nina", {0, 0, -320});
  const int health = enemy.CurentHealth();
  ASSERT_GT(health, 0);
  Gun& deck = DeckGun(player);
  deck.ShootLongRange(enemy.transform().position(), false);
  // The target lies 80 away; 2.5 seconds leave the ball time to land.
  battle.world.StepSeconds(2.5f);
  EXPECT_EQ(enemy.CurentHealth(), health - deck.Damage());

  net::MessageInfo now;
  now.timestamp = battle.net->time();
  player.GetComponent<GunRPC>()->ShootSR({0, 2, -340}, Quat::Identity(), 0, 100, 11, now);
  // Fired 20 short of the enemy's origin at speed 100, the ball needs about 0.2 seconds at most.
  battle.world.StepSeconds(0.3f);
  EXPECT_EQ(enemy.CurentHealth(), health - deck.Damage() - 11);
  // Two hits have landed by now, yet Flames holds a single child.
  EXPECT_EQ(enemy.Flames->transform().childCount(), 1);
}

TEST(CatalogueShips, BroadsidesFireOutwardFromTheirSideAndSplashClearOfTheShip) {
  CatalogueBattle battle;
  for (const char* name :
       {"Etruscan", "greek_scout", "dying_gull", "chinese_junk", "nina", "empress"}) {
    ShipController& ship = battle.Spawn(name, {0, 0, -400});
    const int health = ship.CurentHealth();
    ParticleEfects& pool = *ParticleEfects::Instance(battle.world);
    for (Gun::GunType side : {Gun::GunType::LeftGuns, Gun::GunType::RightGuns}) {
      Gun& group = Group(ship, side);
      const float outward = side == Gun::GunType::LeftGuns ? -1.0f : 1.0f;
      group.ShootShortRange();
      GameObject* ball = nullptr;
      // The other side's ball must be idle again by now, or this search could return it instead of
      // the new one; the check after the fall ensures that.
      for (const auto& b : pool.ShortRangeBalls) {
        if (b->activeSelf()) ball = b.get();
      }
      ASSERT_NE(ball, nullptr) << name;
      const Vec3 muzzle = ball->transform().position();
      battle.world.StepFrames(6);
      const Vec3 flown =
          ball->GetComponent<BallShortRange>()->CnnBll->transform().position() - muzzle;
      // Ships spawn unrotated, so left is -x: a left ball that moves from x -3 to -5 gives -2 * -1
      // = 2, which passes.
      EXPECT_GT(flown.x * outward, 1.0f) << name;
      battle.world.StepSeconds(3.0f);
      EXPECT_FALSE(ball->activeSelf()) << name << ": down in the sea";
    }
    EXPECT_EQ(ship.CurentHealth(), health) << name;
    EXPECT_EQ(ship.Flames->transform().childCount(), 0) << name;
    // The next ship takes the same spot, so this one has to go first.
    battle.net->Destroy(&ship.gameObject());
    battle.world.Step(World::kDefaultFrameTime);
  }
}

}  // namespace
}  // namespace bs
