// The campaign's enemy ships: they wait, chase the player over the navigation mesh, stop at
// firing distance for good, take hits, sink and count once toward the level's goal.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/art/solid_art.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "game/ai/ai_offline.h"
#include "game/ai/follow_player.h"
#include "game/ai/new_ai_ship_controller.h"
#include "tests/scene/offline/offline_scene.h"
#include "tests/support/hull_on_land.h"
#include "tests/support/path_finders.h"

namespace bs::offlinetest {
namespace {

// Steps campaign enemy ships through waiting, chasing, stopping and sinking on a baked sea.
// MakeHunter builds a ship and gives its helm a player; the helm decides when to follow, stop and
// fire, and the agent holds the path and sails it. Tests read the flags of both after stepping
// time. Where there is land, it has to be placed before the sea is baked again, and the ships are
// put in position before the first step. The sinking tests damage the ship's controller directly
// and watch the scene's level goal, and the last test checks how another steering component picks
// its direction.
struct Hunter {
  GameObject* ship;
  FollowPlayer* helm;
  NavMeshAgent* agent;
};

// The ship starts at the origin, and a test that needs another place moves it before stepping. The
// world owns the objects, and the pointers are not checked here, so the builder must supply both
// components.
Hunter MakeHunter(OfflineScene& scene, GameObject& player) {
  GameObject* ship = content::BuildOfflineAiShip(scene.world, "Etruscan", {});
  auto* helm = ship->GetComponent<FollowPlayer>();
  helm->SetPlayer(&player);
  return {ship, helm, ship->GetComponent<NavMeshAgent>()};
}

TEST(OfflineAiShip, WaitsFiveSecondsBeforeItChases) {
  OfflineScene scene;
  GameObject& player = scene.Player({0, 0, 200});
  Hunter hunter = MakeHunter(scene, player);
  // 4.9 seconds falls just short of the five-second wait. The further second passes it and leaves
  // about 0.9 seconds of sailing for the position check.
  scene.world.StepSeconds(4.9f);
  EXPECT_FALSE(hunter.helm->startFollow);
  EXPECT_EQ(hunter.ship->transform().position(), Vec3::zero());
  scene.world.StepSeconds(1.0f);
  EXPECT_TRUE(hunter.helm->startFollow);
  EXPECT_GT(hunter.ship->transform().position().z, 0.0f) << "chasing";
}

TEST(OfflineAiShip, PlayerAtExactlyTheChaseReachIsNotChasedAndThePathIsClearedOnce) {
  OfflineScene scene;
  // With the ship at the origin the distance equals the reach exactly, so this checks that the
  // reach itself counts as too far.
  GameObject& player = scene.Player({0, 0, FollowPlayer::kChaseReach});
  Hunter hunter = MakeHunter(scene, player);
  // Past the five-second wait, so the missing path comes from the distance and not from the ship
  // still waiting.
  scene.world.StepSeconds(5.1f);
  EXPECT_TRUE(hunter.helm->pathReset);
  EXPECT_FALSE(hunter.agent->hasPath());
  // Coming within reach gives chase; leaving again clears the path again.
  player.transform().SetPosition({0, 0, 240});
  // One frame is enough both to notice the player at 240 and to have a path; the later move to 400
  // is likewise answered within one frame.
  scene.world.Step(kFrame);
  EXPECT_FALSE(hunter.helm->pathReset);
  EXPECT_TRUE(hunter.agent->hasPath());
  player.transform().SetPosition({0, 0, 400});
  scene.world.Step(kFrame);
  EXPECT_TRUE(hunter.helm->pathReset);
  EXPECT_FALSE(hunter.agent->hasPath());
  // Gives the ship time to come to rest before its place is noted, so the exact comparison after
  // two more seconds is between two resting positions.
  scene.world.StepSeconds(2.0f);
  const Vec3 waiting = hunter.ship->transform().position();
  scene.world.StepSeconds(2.0f);
  EXPECT_EQ(hunter.ship->transform().position(), waiting) << "it waits where it was";
}

TEST(OfflineAiShip, WithinFiringDistanceItStopsOpensFireAndNeverChasesAgain) {
  OfflineScene scene;
  GameObject& player = scene.Player({0, 0, 200});
  Hunter hunter = MakeHunter(scene, player);
  scene.world.StepSeconds(5.0f);
  // Stops on the first frame that brings the ship near enough. The limit of 600 frames turns a
  // chase that does not arrive into a failed assertion instead of an endless loop.
  for (int frame = 0; frame < 600 && !hunter.helm->isNearToPlayer; ++frame) {
    scene.world.Step(kFrame);
  }
  ASSERT_TRUE(hunter.helm->isNearToPlayer);
  EXPECT_TRUE(hunter.helm->startFiring);
  EXPECT_TRUE(hunter.agent->isStopped());
  EXPECT_LT(Vec3::Distance(hunter.ship->transform().position(), player.transform().position()),
            FollowPlayer::kFiringDistance);
  // The player sails off to 200 units and round to the side: the ship stays, and turns only
  // while the player is within 150.
  const Vec3 stopped = hunter.ship->transform().position();
  // From 200 units away the ship gave chase at the start of this test. Staying put at the same
  // distance now shows that the stop is lasting.
  player.transform().SetPosition(stopped + Vec3{0, 0, 200});
  scene.world.StepSeconds(5.0f);
  EXPECT_EQ(hunter.ship->transform().position(), stopped);
  player.transform().SetPosition(stopped + Vec3{100, 0, 0});
  scene.world.StepSeconds(0.1f);
  // The player lies along +x from the ship, so a forward x of 1 means the bow points straight at
  // it. A tenth of a second is enough for the turn.
  EXPECT_NEAR(hunter.ship->transform().forward().x, 1.0f, 1e-3f) << "bow on the player";
  EXPECT_EQ(hunter.ship->transform().position(), stopped);
}

// Land on the game's "Mountain" layer, solid, standing on the sea at its place.
GameObject& Land(OfflineScene& scene, Vec3 at) {
  GameObject* land = scene.world.CreateObject("Island");
  // The bake and the hull checks pick out land by this layer's mask; an object left on another
  // layer would be missing from both.
  land->SetLayer(scene.world.layers().NameToLayer("Mountain"));
  land->SetTag("Mountain");
  land->transform().SetPosition(at);
  return *land;
}

// Each test here passes its parameter's build function to Bake, which replaces the sea that the
// scene's constructor baked with the default one.
class HunterOnEveryPathFinder : public ::testing::TestWithParam<testsupport::PathFinder> {};

TEST_P(HunterOnEveryPathFinder, ChasesAroundAnIslandToFiringDistanceWithoutTouchingIt) {
  OfflineScene scene;
  art::AttachSolidArt(scene.world, Land(scene, Vec3::zero()), art::BuildIsland(7, 80.0f, 25.0f));
  // The constructor baked an open sea, so without this second bake the path would run straight
  // through the island.
  scene.Bake(GetParam().build);
  GameObject& player = scene.Player({0, 0, 120});
  Hunter hunter = MakeHunter(scene, player);
  hunter.ship->transform().SetPosition({0, 0, -120});
  scene.world.StepSeconds(5.0f);
  const LayerMask land = scene.world.layers().GetMask({"Mountain"});
  // Keeps the largest corner count of the whole chase, because the path may have fewer corners
  // left once the ship is round the island.
  std::size_t most_corners = 0;
  for (int frame = 0; frame < 3000 && !hunter.helm->isNearToPlayer; ++frame) {
    most_corners = std::max(most_corners, hunter.agent->pathCorners().size());
    scene.world.Step(kFrame);
    // Checked after each frame, since a brush with the shore halfway would not show in the final
    // position.
    ASSERT_FALSE(testsupport::HullTouchesLand(*hunter.ship, land))
        << "on land at " << hunter.ship->transform().position().x << ", "
        << hunter.ship->transform().position().z;
  }
  ASSERT_TRUE(hunter.helm->isNearToPlayer);
  EXPECT_GT(most_corners, 1u) << "the straight way crosses the island";
  EXPECT_TRUE(hunter.helm->startFiring);
  EXPECT_TRUE(hunter.agent->isStopped());
}

TEST_P(HunterOnEveryPathFinder,
       PlayerBehindWallsItCannotPassIsChasedToTheNearestWaterAndWaitedFor) {
  OfflineScene scene;
  // A walled harbour around the player, wider than the firing distance.
  for (const auto& [at, size] : {std::pair{Vec3{0, 0, 200}, Vec3{420, 40, 20}},
                                 std::pair{Vec3{0, 0, -200}, Vec3{420, 40, 20}},
                                 std::pair{Vec3{200, 0, 0}, Vec3{20, 40, 420}},
                                 std::pair{Vec3{-200, 0, 0}, Vec3{20, 40, 420}}}) {
    // The box is 40 high and centred at y 10, so it reaches from -10 to 30 and cuts the sea's
    // surface. Each wall spans 190 to 210 from the player and is 420 long, so the ends overlap at
    // the corners and leave no gap.
    Land(scene, at).AddComponent<BoxCollider>(Vec3{0, 10, 0}, size);
  }
  scene.Bake(GetParam().build);
  GameObject& player = scene.Player(Vec3::zero());
  Hunter hunter = MakeHunter(scene, player);
  // 15 units south of the south wall's outer face at z -210, and 100 to the side of the player, so
  // there is room to sail nearer without entering the harbour.
  const Vec3 start{100, 0, -225};
  hunter.ship->transform().SetPosition(start);
  scene.world.StepSeconds(5.1f);
  // The player's water is closed off, so the agent holds a path that ends short of the player
  // instead of having none.
  EXPECT_EQ(hunter.agent->pathStatus(), NavMeshAgent::PathStatus::kPartial);
  const LayerMask land = scene.world.layers().GetMask({"Mountain"});
  for (int frame = 0; frame < 1500; ++frame) {
    scene.world.Step(kFrame);
    ASSERT_FALSE(testsupport::HullTouchesLand(*hunter.ship, land));
  }
  const Vec3 waiting = hunter.ship->transform().position();
  EXPECT_LT(waiting.z, -210.0f) << "outside the south wall";
  // The player is at the origin, so the length of a position is its distance from the player; the
  // start is about 246 away.
  EXPECT_LT(waiting.magnitude(), start.magnitude()) << "it sailed toward the player";
  EXPECT_FALSE(hunter.helm->startFiring) << "the player is beyond its firing distance";
  scene.world.StepSeconds(5.0f);
  EXPECT_LT(Vec3::Distance(hunter.ship->transform().position(), waiting), 1e-3f) << "it waits";
}

INSTANTIATE_TEST_SUITE_P(PathFinders, HunterOnEveryPathFinder,
                         ::testing::ValuesIn(testsupport::kPathFinders),
                         [](const auto& info) { return testsupport::PathFinderName(info.param); });

TEST(OfflineAiShip, WithoutAPlayerItDoesNothing) {
  OfflineScene scene;
  GameObject* ship = content::BuildOfflineAiShip(scene.world, "Etruscan", {});
  // Eight seconds is well past the five-second wait, so the stillness comes from having no player.
  scene.world.StepSeconds(8.0f);
  EXPECT_EQ(ship->transform().position(), Vec3::zero());
  EXPECT_FALSE(ship->GetComponent<NavMeshAgent>()->hasPath());
}

TEST(OfflineAiShip, HitsLowerItsHealthAndItSinksAtZero) {
  OfflineScene scene;
  GameObject* ship = content::BuildOfflineAiShip(scene.world, "Etruscan", {.health = 100});
  scene.world.Step(kFrame);
  auto* controller = ship->GetComponent<NewAIShipController>();
  EXPECT_EQ(controller->Health, 100);
  controller->ApplyDamage(30);
  EXPECT_EQ(controller->CurentHealth(), 70);
  EXPECT_TRUE(ship->activeSelf());
  // 30 and 70 add up to exactly the 100 health, so reaching zero is enough to sink.
  controller->ApplyDamage(70);
  EXPECT_FALSE(ship->activeSelf());
  EXPECT_TRUE(controller->dead);
  EXPECT_EQ(scene.goals->totalMonsters, 0);
}

TEST(OfflineAiShip, CountedEnemyThatSinksTwiceInOneFrameLowersTheGoalOnce) {
  // Two enemies are counted, so a sinking counted twice would show as 0 instead of 1.
  OfflineScene scene(2);
  GameObject* ship = content::BuildOfflineAiShip(scene.world, "Etruscan", {.health = 40});
  scene.world.Step(kFrame);
  ASSERT_EQ(scene.goals->totalMonsters, 2);
  auto* controller = ship->GetComponent<NewAIShipController>();
  int explosions = 0;
  // Replaces the explosion with one that counts its calls and still returns an object, as the
  // callback must.
  controller->ShipExplosion = [&explosions](World& w) {
    ++explosions;
    return w.CreateObject("Blast");
  };
  // The first hit takes 50 from 40 health and sinks the ship; the second strikes one already sunk
  // in the same frame.
  controller->ApplyDamage(50);
  controller->ApplyDamage(50);
  EXPECT_EQ(scene.goals->totalMonsters, 1);
  EXPECT_EQ(explosions, 2) << "each hit at zero blows it up again";
}

TEST(AiOfflineShip, TargetCloserThanCollisionDistanceWithBothSidesEquallyFarTakesTheLeft) {
  OfflineScene scene;
  GameObject* marker = scene.world.CreateObject("TargetPoint");
  // The test does not hand the marker to the sailor, which has to find it by this tag.
  marker->SetTag("TargetPoint");
  marker->transform().SetPosition({0, 0, 30});
  GameObject* sailor = scene.world.CreateObject("Sailor");
  auto* ai = sailor->AddComponent<AiOffline>();
  // Without speed the sailor stays at the origin, so the expected directions are exact.
  ai->Speed = 0.0f;
  ai->collisionDistance = 60;
  scene.world.Step(kFrame);
  EXPECT_NEAR(ai->shipDirection.x, -AiOffline::kSheerOff, 1e-4f);
  EXPECT_NEAR(ai->shipDirection.z, 0.0f, 1e-4f);
  // Farther than the collision distance: straight for the marker.
  marker->transform().SetPosition({0, 0, 100});
  // Called directly, without stepping a frame. The result is the full offset to the marker, not a
  // unit vector: 100 ahead gives {0, 0, 100}.
  ai->ChooseDirection();
  EXPECT_EQ(ai->shipDirection, (Vec3{0, 0, 100}));
}

}  // namespace
}  // namespace bs::offlinetest
