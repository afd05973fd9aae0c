/*
 * Checks what costs a ship its health and what follows: gunfire, ramming, rocks and creatures,
 * then the respawn request and the kill and death counts. Ships come from ShipScene, and
 * RespawnLog stands in for the battle controller and camera where a test needs to see what they
 * were asked. Ramming tests place ships apart and bring them together with Collide, so that a
 * single physics step settles the outcome.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/ships/battle_control.h"
#include "game/ships/offline_ai_target.h"
#include "game/ships/ship_camera_input.h"
#include "tests/scene/ships/ship_scene.h"

namespace bs::shiptest {
namespace {

// What the battle controller and the camera input are asked when ships sink.
struct RespawnLog {
  // Requested delays in seconds, one entry for each call, so an empty vector proves that no
  // respawn was asked for.
  std::vector<float> player;
  // AI requests also record which ship was handed over, because the room may hold several.
  std::vector<std::pair<float, GameObject*>> ai;
  int death_cameras = 0;

  struct Controller final : BattleControl {
    RespawnLog* log = nullptr;
    bool IsTutorial() const override { return false; }
    void StartSpawnShip(float s) override { log->player.push_back(s); }
    void RespawnAiShip(float s, GameObject& ship) override { log->ai.emplace_back(s, &ship); }
  };
  struct Camera final : ShipCameraInput {
    RespawnLog* log = nullptr;
    void LongRangBtn(GameObject&) override {}
    void DeathCamera(GameObject&) override { ++log->death_cameras; }
  };

  // Both fakes keep a plain pointer to this log, so it has to stay alive and in place for as long
  // as ships can sink in the world.
  explicit RespawnLog(World& world) {
    world.services().Emplace<BattleControl, Controller>().log = this;
    world.services().Emplace<ShipCameraInput, Camera>().log = this;
  }
};

TEST(ShipDamage, DamageThatLeavesExactlyZeroSinksTheShipAndCreditsTheShooter) {
  ShipScene scene;
  RespawnLog respawns(scene.world);
  ShipController& shooter = scene.Spawn("AI_nina", {-30, 0, 0});
  ShipController& target = scene.Spawn("AI_Etruscan", {30, 0, 0});
  // The ship starts with 100 health: 60 leaves 40 and the ship afloat, then 40 leaves exactly 0,
  // which already counts as sunk.
  target.ApplyDamage(60, shooter.ViewId());
  EXPECT_EQ(target.CurentHealth(), 40);
  EXPECT_TRUE(target.gameObject().activeSelf());
  EXPECT_TRUE(scene.world.log().Contains("player Health 40"));
  target.ApplyDamage(40, shooter.ViewId());
  EXPECT_FALSE(target.gameObject().activeSelf());
  EXPECT_EQ(ShipScene::Stats(shooter).Kills(), 1);
  EXPECT_EQ(ShipScene::Stats(target).Deaths(), 1);
  EXPECT_EQ(ShipScene::Stats(target).Kills(), 0);
  ASSERT_EQ(respawns.ai.size(), 1u);
  // An AI ship is to return after 5 seconds; the request goes to the AI list and leaves the player
  // list empty.
  EXPECT_EQ(respawns.ai[0].first, 5.0f);
  EXPECT_EQ(respawns.ai[0].second, &target.gameObject());
  EXPECT_TRUE(respawns.player.empty());
}

TEST(ShipDamage, AKillForAViewIdOfNoShipCountsNoKillButSinksTheShip) {
  ShipScene scene;
  ShipController& other = scene.Spawn("AI_nina", {-30, 0, 0});
  ShipController& target = scene.Spawn("AI_Etruscan", {30, 0, 0});
  // No ship has this view id, so the lookup for the shooter finds nobody. The damage must still
  // sink the target and count its death.
  target.ApplyDamage(500, 424242);
  EXPECT_FALSE(target.gameObject().activeSelf());
  EXPECT_EQ(ShipScene::Stats(other).Kills(), 0);
  EXPECT_EQ(ShipScene::Stats(target).Deaths(), 1);
}

TEST(ShipDamage, TheHealthBarShowsTheShareOfHealthLeft) {
  ShipScene scene;
  ShipController& target = scene.Spawn("AI_Etruscan", {30, 0, 0});
  GameObject* bar_object = scene.world.CreateObject("bar");
  auto* bar = bar_object->AddComponent<Image>();
  target.HealthBar = bar;
  // 25 of 100 health is lost, so the bar fills to 75 / 100 = 0.75.
  target.ApplyDamage(25, 0);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
}

// One kind of ship in one game type, with the respawn delays and camera calls its sinking should
// cause. The AI_ prefix of the resource decides whether it is spawned as a room object or as the
// player's own ship.
struct RespawnCase {
  const char* resource;
  GameType type;
  std::vector<float> player;
  std::vector<float> ai;
  int death_cameras;
};

// GoogleTest finds this overload by the argument's namespace and prints the case in words when it
// fails.
void PrintTo(const RespawnCase& c, std::ostream* os) {
  *os << c.resource << (c.type == GameType::TeamBattle ? " in a team battle" : " in free for all");
}

class SunkShip : public testing::TestWithParam<RespawnCase> {};

TEST_P(SunkShip, IsHandedToTheBattleControllerForRespawnInFreeForAllOnly) {
  const RespawnCase& c = GetParam();
  ShipScene scene;
  // The game type is set before the ship exists, so the whole life of the ship runs under it.
  GameData::Of(scene.world).GAME_TYPE = c.type;
  RespawnLog respawns(scene.world);
  ShipController& ship = scene.Spawn(c.resource, {0, 0, 0});
  ship.DestroyShip();
  EXPECT_EQ(respawns.player, c.player);
  std::vector<float> ai;
  // The delays are compared alone, since the parameter cannot name a ship that is created inside
  // the test.
  for (auto& [seconds, object] : respawns.ai) ai.push_back(seconds);
  EXPECT_EQ(ai, c.ai);
  EXPECT_EQ(respawns.death_cameras, c.death_cameras);
}

// A player's ship asks for 10 seconds and an AI ship for 5, both in free for all only. The death
// camera follows the player's ship in either game type and does not follow an AI ship.
INSTANTIATE_TEST_SUITE_P(
    Cases, SunkShip,
    testing::Values(RespawnCase{"Etruscan", GameType::FreeForAll, {10.0f}, {}, 1},
                    RespawnCase{"AI_Etruscan", GameType::FreeForAll, {}, {5.0f}, 0},
                    RespawnCase{"Etruscan", GameType::TeamBattle, {}, {}, 1},
                    RespawnCase{"AI_Etruscan", GameType::TeamBattle, {}, {}, 0}));

TEST(ShipRespawn, ComesBackWhereTheSpawnPlaceIsWithFullHealthAndNoFiresAndKeepsItsStats) {
  ShipScene scene;
  ShipController& ship = scene.Spawn("AI_dying_gull", {0, 0, 0});
  // An object under Flames stands for a burning fire, so the child count after the respawn shows
  // whether fires were put out.
  scene.world.CreateObject("fire", ship.Flames.get());
  // Points are given before the sinking to show that they outlive it, along with the death it
  // adds.
  ShipScene::Stats(ship).AddPoints(7);
  ship.ApplyDamage(1000, 0);
  scene.StepSeconds(5.0f);
  GameObject* spawn = scene.world.CreateObject("Spawn place");
  // The place differs from the sinking spot in both position and heading, so that each is seen to
  // be taken over. A yaw of 180 degrees faces the ship towards negative z.
  spawn->transform().SetPositionAndRotation({-20, 0, -30}, Quat::Euler(0, 180, 0));
  ship.RespawnShip(spawn->transform());
  scene.world.Step(World::kDefaultFrameTime);
  EXPECT_TRUE(ship.gameObject().activeSelf());
  EXPECT_EQ(ship.CurentHealth(), ship.Health());
  EXPECT_EQ(ship.Flames->transform().childCount(), 0);
  EXPECT_NEAR(ship.transform().position().x, -20.0f, 1e-3f);
  EXPECT_LT(ship.transform().position().z, -30.0f);  // sailing on, facing south
  EXPECT_EQ(ShipScene::Stats(ship).Points(), 7);
  EXPECT_EQ(ShipScene::Stats(ship).Deaths(), 1);
}

// Two ships made apart, then put on top of each other for the next physics step.
void Collide(ShipScene& scene, ShipController& a, ShipController& b) {
  // An offset of 2 units makes the hulls overlap. Spawn steps the world itself, so ships created
  // this close would collide before the test had set them up.
  b.transform().SetPosition(a.transform().position() + Vec3{0, 0, 2});
  scene.world.Step(World::kDefaultFrameTime);
}

TEST(ShipRamming, EqualHealthSinksBothAndEachIsCreditedWithTheOther) {
  ShipScene scene;
  ShipController& a = scene.Spawn("AI_Etruscan", {-40, 0, 0});
  ShipController& b = scene.Spawn("AI_Etruscan", {40, 0, 0});
  // Both have 100 health, so each loses all of it and neither is left as the stronger one.
  Collide(scene, a, b);
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_FALSE(b.gameObject().activeSelf());
  EXPECT_EQ(ShipScene::Stats(a).Kills(), 1);
  EXPECT_EQ(ShipScene::Stats(b).Kills(), 1);
  EXPECT_EQ(ShipScene::Stats(a).Deaths(), 1);
  EXPECT_EQ(ShipScene::Stats(b).Deaths(), 1);
}

TEST(ShipRamming, TheWeakerSinksAndTheStrongerLosesTheWeakersHealth) {
  ShipScene scene;
  ShipController& weak = scene.Spawn("AI_greek_scout", {-40, 0, 0});
  ShipController& strong = scene.Spawn("AI_empress", {40, 0, 0});
  Collide(scene, strong, weak);
  EXPECT_FALSE(weak.gameObject().activeSelf());
  EXPECT_TRUE(strong.gameObject().activeSelf());
  // The exchange takes the loser's health from the winner: 300 - 90 = 210.
  EXPECT_EQ(strong.CurentHealth(), 300 - 90);
  EXPECT_EQ(ShipScene::Stats(strong).Kills(), 1);
  EXPECT_EQ(ShipScene::Stats(weak).Kills(), 0);
}

TEST(ShipRamming, ShipsOfOneTeamTouchWithoutHarmInATeamBattle) {
  ShipScene scene;
  GameData::Of(scene.world).GAME_TYPE = GameType::TeamBattle;
  ShipController& a = scene.Spawn("AI_nina", {-40, 0, 0});
  ShipController& b = scene.Spawn("AI_nina", {40, 0, 0});
  ShipController& enemy = scene.Spawn("AI_greek_scout", {0, 0, -40});
  // Teams are assigned after spawning but before the first contact, since the collision compares
  // them.
  a.Team = b.Team = 1;
  enemy.Team = 0;
  Collide(scene, a, b);
  EXPECT_EQ(a.CurentHealth(), 220);
  EXPECT_EQ(b.CurentHealth(), 220);
  // The same ship then rams the other team, which shows that the harmless touch came from the
  // shared team: 220 - 90 = 130.
  Collide(scene, a, enemy);
  EXPECT_FALSE(enemy.gameObject().activeSelf());
  EXPECT_EQ(a.CurentHealth(), 220 - 90);
}

// An offline AI ship of the campaign levels: its hull two levels below its controller.
class FakeOfflineAi : public Component, public OfflineAiTarget {
 public:
  int CurentHealth() const override { return health; }
  // Health is not held at zero, so the test can read the full damage even when it exceeds what was
  // left.
  void ApplyDamage(int damage) override { health -= damage; }
  int health = 60;
};

TEST(ShipRamming, InAnOfflineLevelTheOfflineAiShipAndTheShipTakeEachOthersHealth) {
  // Build index 3 is not the online battle map, so ramming follows the offline rule.
  ShipScene scene(3);
  ShipController& ship = scene.Spawn("AI_dying_gull", {0, 0, 0});
  GameObject* ai = scene.world.CreateObject("offline AI");
  auto* controller = ai->AddComponent<FakeOfflineAi>();
  GameObject* model = scene.world.CreateObject("model", ai);
  GameObject* hull = scene.world.CreateObject("hull", model);
  // The collider and tag sit on the hull while the controller is on its grandparent, so the ship
  // has to search up the hierarchy to find its target.
  hull->SetTag("Ship");
  hull->AddComponent<BoxCollider>(Vec3::zero(), Vec3{4, 4, 10});
  ai->transform().SetPosition(ship.transform().position());
  scene.world.Step(World::kDefaultFrameTime);
  // Both losses use the health from before the hit: the AI ends at 60 - 140 = -80 and the ship at
  // 140 - 60 = 80. Had the ship's loss been applied first, the AI would have lost only 80.
  EXPECT_EQ(controller->health, 60 - 140);
  EXPECT_EQ(ship.CurentHealth(), 140 - 60);
  EXPECT_EQ(ShipScene::Stats(ship).Kills(), 0);
}

TEST(ShipObstacles, ARockSinksTheShipWithADeathAndNoKill) {
  ShipScene scene;
  // A bystander far from the rock, there to show that no other ship is credited with the kill.
  ShipController& other = scene.Spawn("AI_nina", {-30, 0, -30});
  ShipController& ship = scene.Spawn("AI_greek_scout", {0, 0, 0});
  GameObject* rock = scene.world.Find("Rock 1");
  ASSERT_NE(rock, nullptr);
  // Eight units short of the rock's centre is close enough for the hull to touch it in the next
  // step.
  ship.transform().SetPosition(rock->transform().position() + Vec3{0, 0, -8});
  scene.world.Step(World::kDefaultFrameTime);
  EXPECT_FALSE(ship.gameObject().activeSelf());
  EXPECT_EQ(ShipScene::Stats(ship).Deaths(), 1);
  EXPECT_EQ(ShipScene::Stats(ship).Kills(), 0);
  EXPECT_EQ(ShipScene::Stats(other).Kills(), 0);
}

TEST(ShipObstacles, ASeaCreatureSinksTheShipToo) {
  ShipScene scene;
  ShipController& ship = scene.Spawn("AI_nina", {0, 0, 0});
  GameObject* creature = scene.world.CreateObject("Kraken");
  creature->SetTag("Monster");
  creature->AddComponent<BoxCollider>(Vec3::zero(), Vec3{6, 6, 6});
  // The creature does not move; it lies 20 units ahead on the ship's course, and the ship sails
  // into it within the 3 seconds.
  creature->transform().SetPosition(ship.transform().position() + Vec3{0, 0, 20});
  scene.StepSeconds(3.0f);
  EXPECT_FALSE(ship.gameObject().activeSelf());
  EXPECT_EQ(ShipScene::Stats(ship).Deaths(), 1);
}

TEST(ShipObstacles, TheSeaIsNoObstacle) {
  ShipScene scene;
  ShipController& ship = scene.Spawn("AI_greek_scout", {0, 0, 0});
  // Ships move across the sea all the time, so the sea must neither sink them nor cost health; 90
  // is this ship's full health.
  scene.StepSeconds(2.0f);
  EXPECT_TRUE(ship.gameObject().activeSelf());
  EXPECT_EQ(ship.CurentHealth(), 90);
}

}  // namespace
}  // namespace bs::shiptest
