// Hits in the campaign level scene, where damage is applied directly without messages, the
// offline AI deck gun that fires without messages, and hits on sea creatures.

#include <gtest/gtest.h>

#include "game/ships/offline_ai_target.h"
#include "game/weapons/new_gun_rpc.h"
#include "game/weapons/offline_ai_gunner.h"
#include "game/weapons/sea_creature_target.h"
#include "tests/scene/weapons/weapon_scene.h"

namespace bs::weapontest {
namespace {

// Checks hits on targets that are not networked ships: an offline AI ship in the campaign level
// and a sea creature on the ordinary map. Two small components implement the interfaces the
// weapons look for and keep their health in a plain field that the tests read. BuildOfflineAi puts
// a gun and a tagged hull under such a ship, so shots can go both ways. The tests fire a gun or
// call a message handler directly, step the world through the flight and compare health. The last
// one checks where a deck shot starts when its message is late.
constexpr int kCampaignLevel = 3;

// Stamped with the room's present time, so the receiver sees no delay.
net::MessageInfo SentNow(World& world) {
  net::MessageInfo info;
  info.timestamp = world.System<net::NetworkService>().time();
  return info;
}

// An offline AI ship as the weapons see it: it takes damage and tells its gun's damage.
class OfflineAiShip : public Component, public OfflineAiTarget, public OfflineAiGunner {
 public:
  int CurentHealth() const override { return health; }
  void ApplyDamage(int damage) override { health -= damage; }
  // The gun under this ship takes its damage from here: it reads 17 after the shot in the campaign
  // test.
  int damage() const override { return 17; }
  int health = 100;
};

class SeaCreature : public Component, public SeaCreatureTarget {
 public:
  int DamageReward() const override { return 15; }
  // A hit costs a fixed 25, whatever damage the shot carried.
  void TakeHit() override { heatlh -= takeDamage; }
  int heatlh = 100;
  int takeDamage = 25;
};

// The ship carries its groups one level down ("Guns/LongRangeGun") and its hull likewise.
OfflineAiShip& BuildOfflineAi(World& world, Vec3 pos) {
  World::BuildScope build(world);
  GameObject* root = world.CreateObject("OfflineAi");
  root->transform().SetPosition(pos);
  auto* ai = root->AddComponent<OfflineAiShip>();
  root->AddComponent<NewGunRpc>();
  GameObject* body = world.CreateObject("Body", root);
  GameObject* hull = world.CreateObject("Hull", body);
  hull->transform().SetLocalPosition({0, 2, 0});
  // The box spans y -1 to 5 and reaches 10 either way along z. The tag sits on this child, while
  // the component that takes the damage is on the root.
  hull->AddComponent<BoxCollider>(Vec3::zero(), Vec3{6, 6, 20});
  hull->SetTag("Ship");
  GameObject* guns = world.CreateObject("Guns", root);
  GameObject* group = world.CreateObject("LongRangeGun", guns);
  auto* gun = group->AddComponent<Gun>();
  gun->ThisGun = Gun::GunType::LongRangeGun;
  GameObject* barrel = world.CreateObject("Barrel", group);
  barrel->transform().SetLocalPosition({0, kDeckGunHeight, 0});
  gun->Guns.emplace_back(barrel);
  return *ai;
}

TEST(OfflineHits, CampaignHitsAreAppliedDirectlyBothWays) {
  WeaponScene scene(kCampaignLevel);
  ShipController& player = scene.Spawn(false, {0, 0, 0});
  player.SetCurentHealth(100);
  OfflineAiShip& ai = BuildOfflineAi(scene.world, {0, 0, 80});
  // The new ship gets a frame to start before it is shot at.
  scene.world.Step(World::kDefaultFrameTime);
  Gun& deck = WeaponScene::Group(player, Gun::GunType::LongRangeGun);
  deck.ShootLongRange({0, 0, 80}, false);
  scene.StepSeconds(2.5f);
  EXPECT_EQ(ai.health, 100 - deck.Damage());
  EXPECT_EQ(WeaponScene::Stats(player).Points(), 0) << "no rewards for offline AI hits";

  Gun& ai_deck = *ai.gameObject().GetComponentInChildren<Gun>();
  ai_deck.ShootLongRange({0, 0, 0}, true);
  EXPECT_EQ(ai_deck.Damage(), 17);
  // With one barrel the turn wraps from 0 straight back to 0.
  EXPECT_EQ(ai_deck.gunIndex, 0);
  scene.StepSeconds(2.5f);
  EXPECT_EQ(player.CurentHealth(), 100 - 17);

  // A broadside ball reaches the campaign AI ship directly too.
  const int before = ai.health;
  player.GetComponent<GunRPC>()->ShootSR({0, 2, 50}, Quat::Identity(), 0, 200, 12,
                                         SentNow(scene.world));
  // The hull begins at z 70, 20 from the muzzle, which takes 0.1 seconds at speed 200.
  scene.StepSeconds(0.3f);
  EXPECT_EQ(ai.health, before - 12);
}

TEST(OfflineHits, DeckGunHitOnASeaCreatureTakesItsHealthAndFliesItsRewardAsGold) {
  WeaponScene scene;
  scene.AddGoldFigures(1);
  GameObject* creature_object = scene.world.CreateObject("Kraken");
  creature_object->transform().SetPosition({0, 0, 80});
  auto* creature = creature_object->AddComponent<SeaCreature>();
  GameObject* body = scene.world.CreateObject("Body", creature_object);
  body->AddComponent<BoxCollider>(Vec3{0, 2, 0}, Vec3{8, 6, 8});
  body->SetTag("Monster");
  ShipController& ai = scene.Spawn(true, {0, 0, 0});
  WeaponScene::Group(ai, Gun::GunType::LongRangeGun).ShootLongRange({0, 0, 80}, false);
  scene.StepSeconds(2.5f);
  // The AI deck gun's own damage is 0 in this scene, so the loss of 25 is the creature's own
  // figure.
  EXPECT_EQ(creature->heatlh, 75);
  EXPECT_TRUE(scene.pool->GoldsToGet[0]->GetComponent<EarnedGold>()->flying())
      << "shown on every peer, whoever fired";

  // A broadside ball only takes health.
  ai.GetComponent<GunRPC>()->ShootSR({0, 2, 60}, Quat::Identity(), 0, 200, 10,
                                     SentNow(scene.world));
  scene.StepSeconds(0.3f);
  // The message carried 10, but again 25 is taken, from 75 to 50.
  EXPECT_EQ(creature->heatlh, 50);
  EXPECT_EQ(WeaponScene::Stats(ai).Points(), 0);
}

TEST(OfflineHits, DeckGunShotStartsAtTimeZeroHoweverLateItArrives) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  net::MessageInfo late;
  late.timestamp = scene.world.System<net::NetworkService>().time() - 1.0;
  ship.GetComponent<GunRPC>()->ShootLR({0, 50, 0}, {0, 50, 100}, 100, 10, late);
  GameObject* ball = nullptr;
  for (const auto& b : scene.pool->LongRangeBalls) {
    if (b->activeSelf()) ball = b.get();
  }
  ASSERT_NE(ball, nullptr);
  // One step of 0.02 must carry the ball 0.02 / FlightTime of the 100 units; counting the
  // message's age of one second would put it far ahead.
  scene.world.Step(0.02f);
  EXPECT_NEAR(ball->GetComponent<BallLongRange>()->CnnBll->transform().localPosition().z,
              100 * 0.02f / ball->GetComponent<BallLongRange>()->FlightTime, 1e-3);
}

}  // namespace
}  // namespace bs::weapontest
