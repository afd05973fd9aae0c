// Agents on a navigation mesh baked from a sea with islands: they sail around land, never
// through it, stop where they cannot go on, and obey their speed, stopping distance and stops;
// on every path finder.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "content/art/solid_art.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/scene_nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/hull_on_land.h"
#include "tests/support/path_finders.h"

namespace bs {
namespace {

constexpr float kFrame = World::kDefaultFrameTime;
// The same layer marks the land, goes into the bake as its mask and is what the hull check looks
// for; the three must agree.
constexpr int kMountainLayer = 9;
// The baked sea reaches this far from the origin each way, 800 by 800 in all, so starts and goals
// must lie within it.
constexpr float kSeaHalf = 400.0f;
// A ship's hull, as long and as wide as the catalogue's smaller ships.
const Vec3 kHullSize{8.0f, 6.0f, 24.0f};

using testsupport::PathFinder;

// A world with its obstacles, baked mesh and ship. Tests add the land first, then call Bake, then
// place the ship and set its goal.
struct NavScene {
  World world;
  NavMeshBuild build;

  explicit NavScene(const PathFinder& finder) : build(finder.build) {
    PhysicsWorld::Of(world);
    world.layers().SetName(kMountainLayer, "Mountain");
  }

  GameObject& Obstacle(const std::string& name, Vec3 at,
                       const std::function<void(GameObject&)>& shape) {
    // Layer, tag and position are set before the shape callback runs, so the callback finds the
    // object in its final place.
    GameObject* land = world.CreateObject(name);
    land->SetLayer(kMountainLayer);
    land->SetTag("Mountain");
    land->transform().SetPosition(at);
    shape(*land);
    return *land;
  }

  bool Bake() {
    return BakeSceneNavMesh(world, {-kSeaHalf, 0, -kSeaHalf}, {kSeaHalf, 0, kSeaHalf}, 0.0f,
                            LayerBit(kMountainLayer), {}, build);
  }

  // The agent sits on the root object and the hull collider on a child, so moving the ship carries
  // the hull with it. Tests that measure distance sailed pass a stopping distance of 0.
  NavMeshAgent& Ship(Vec3 at, float speed, float stopping = 5.0f) {
    GameObject* ship = world.CreateObject("Ship");
    ship->transform().SetPosition(at);
    GameObject* hull = world.CreateObject("Hull", ship);
    hull->AddComponent<BoxCollider>(Vec3{0, 1, 0}, kHullSize);
    auto* agent = ship->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    agent->stoppingDistance = stopping;
    agent->angularSpeed = 360.0f;
    return *agent;
  }

  // Steps until the agent is done or the time is over; false if the hull touched land.
  bool SailClear(NavMeshAgent& ship, float seconds) {
    // Runs the whole frames that fit into the time, checking after each one, so that a brief brush
    // with land on the way is caught and not just the final position.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      world.Step(kFrame);
      if (testsupport::HullTouchesLand(ship.gameObject(), LayerBit(kMountainLayer))) return false;
    }
    return true;
  }
};

void BoxIsland(GameObject& land) {
  // Spans x from -120 to 120, z from -30 to 30 and y from -10 to 30, so it cuts the sea's plane at
  // 0 and lies square across the course from z = -200 to z = 200.
  land.AddComponent<BoxCollider>(Vec3{0, 10, 0}, Vec3{240, 40, 60});
}
void RoundRock(GameObject& land) {
  land.AddComponent<SphereCollider>(Vec3::zero(), 70.0f);
}
void MeshIsland(GameObject& land) {
  art::AttachSolidArt(land.world(), land, art::BuildIsland(7, 80.0f, 25.0f));
}

// The name serves twice, for the object in the world and as a part of the test's name.
struct IslandCase {
  const char* name;
  std::function<void(GameObject&)> shape;
};

// Runs each kind of island with each path finder, so a failure points at one pairing.
class AroundAnIsland : public ::testing::TestWithParam<std::tuple<IslandCase, PathFinder>> {};

TEST_P(AroundAnIsland, ShipSailsAroundItToTheFarSideWithoutTouchingIt) {
  const auto& [island, finder] = GetParam();
  NavScene scene(finder);
  scene.Obstacle(island.name, Vec3::zero(), island.shape);
  ASSERT_TRUE(scene.Bake());
  NavMeshAgent& ship = scene.Ship({0, 0, -200}, 20.0f);
  const Vec3 goal{0, 0, 200};
  ASSERT_TRUE(ship.SetDestination(goal));
  EXPECT_EQ(ship.pathStatus(), NavMeshAgent::PathStatus::kComplete);
  EXPECT_GT(ship.pathCorners().size(), 1u) << "the straight way crosses the island";
  // Round the end of the box, at x = 120, the way is at least about 476 long, or 24 seconds at
  // speed 20; the 40 seconds leave room for clearance and turns.
  EXPECT_TRUE(scene.SailClear(ship, 40.0f));
  // The agent halts when the stopping distance, 5 by default here, is left to go, so it ends short
  // of the goal and not on it.
  EXPECT_NEAR(Vec3::Distance(ship.transform().position(), goal), ship.stoppingDistance, 0.5f);
  EXPECT_LE(ship.remainingDistance(), ship.stoppingDistance + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Islands, AroundAnIsland,
                         ::testing::Combine(::testing::Values(IslandCase{"Box", BoxIsland},
                                                              IslandCase{"Rock", RoundRock},
                                                              IslandCase{"Island", MeshIsland}),
                                            ::testing::ValuesIn(testsupport::kPathFinders)),
                         [](const auto& info) {
                           // GoogleTest wants unique names of letters, digits and underscores,
                           // which joining the two parts gives, as in Box_ followed by the
                           // finder's name.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

class NavAgent : public ::testing::TestWithParam<PathFinder> {};

TEST_P(NavAgent, GoalInsideAClosedLagoonLeavesTheShipAtTheNearestWaterItCanReach) {
  NavScene scene(GetParam());
  // Four walls around the middle of the sea.
  const auto wall = [](Vec3 size) {
    return [size](GameObject& land) { land.AddComponent<BoxCollider>(Vec3{0, 10, 0}, size); };
  };
  // The walls overlap at the corners: North and South reach x = 90 and East and West reach z = 90,
  // each 20 thick, so no gap leads to the water inside.
  scene.Obstacle("North", {0, 0, 80}, wall({180, 40, 20}));
  scene.Obstacle("South", {0, 0, -80}, wall({180, 40, 20}));
  scene.Obstacle("East", {80, 0, 0}, wall({20, 40, 180}));
  scene.Obstacle("West", {-80, 0, 0}, wall({20, 40, 180}));
  ASSERT_TRUE(scene.Bake());
  NavMeshAgent& ship = scene.Ship({0, 0, -300}, 20.0f);
  // A goal that cannot be reached still counts as a destination set; only the path status tells
  // that the way is partial.
  ASSERT_TRUE(ship.SetDestination(Vec3::zero()));
  EXPECT_EQ(ship.pathStatus(), NavMeshAgent::PathStatus::kPartial);
  EXPECT_TRUE(scene.SailClear(ship, 30.0f));
  const Vec3 stopped = ship.transform().position();
  // The south wall's outer face is at z = -90. The 40 allowed beyond it take in the hull's half
  // length of 12, the stopping distance of 5 and some clearance.
  EXPECT_LT(stopped.z, -90.0f) << "outside the south wall";
  EXPECT_GT(stopped.z, -130.0f) << "as near the goal as the water goes";
  scene.world.StepSeconds(5.0f);
  // Compared exactly, without tolerance, so even a slight drift over the five seconds fails.
  EXPECT_EQ(ship.transform().position(), stopped) << "it waits there";
}

TEST_P(NavAgent, StoppedShipHoldsItsPlaceAndResumesItsPath) {
  NavScene scene(GetParam());
  ASSERT_TRUE(scene.Bake());
  // With no stopping distance and a clear way ahead, the position is simply speed times time: 10
  // after one second.
  NavMeshAgent& ship = scene.Ship({0, 0, 0}, 10.0f, 0.0f);
  ASSERT_TRUE(ship.SetDestination({0, 0, 100}));
  scene.world.StepSeconds(1.0f);
  EXPECT_NEAR(ship.transform().position().z, 10.0f, 0.2f) << "speed in metres a second";
  ship.SetIsStopped(true);
  scene.world.StepSeconds(2.0f);
  EXPECT_NEAR(ship.transform().position().z, 10.0f, 0.2f);
  // A stop keeps the path, which is why the ship can sail on below without a new destination;
  // ResetPath is what drops it.
  EXPECT_TRUE(ship.hasPath());
  ship.SetIsStopped(false);
  scene.world.StepSeconds(1.0f);
  // Ten more after resuming makes 20: the two seconds spent stopped add nothing.
  EXPECT_NEAR(ship.transform().position().z, 20.0f, 0.3f);
  ship.ResetPath();
  EXPECT_FALSE(ship.hasPath());
  EXPECT_EQ(ship.remainingDistance(), 0.0f);
  scene.world.StepSeconds(1.0f);
  EXPECT_NEAR(ship.transform().position().z, 20.0f, 0.3f) << "no path, no sailing";
}

TEST_P(NavAgent, ShipTurnsItsBowTowardTheWayItSails) {
  NavScene scene(GetParam());
  ASSERT_TRUE(scene.Bake());
  NavMeshAgent& ship = scene.Ship({0, 0, 0}, 10.0f, 0.0f);
  // The hull lies along z and the goal along x, a quarter turn. At the 360 degrees a second set in
  // Ship that takes 0.25 seconds, well inside the one second given.
  ASSERT_TRUE(ship.SetDestination({100, 0, 0}));
  scene.world.StepSeconds(1.0f);
  const Vec3 forward = ship.transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(PathFinders, NavAgent, ::testing::ValuesIn(testsupport::kPathFinders),
                         [](const auto& info) { return testsupport::PathFinderName(info.param); });

TEST(NavAgentWithoutMesh, ShipFindsNoPathAndHoldsItsPlace) {
  // Bake is not called here, so the choice of finder has no bearing; the constructor merely needs
  // one.
  NavScene scene(testsupport::kPathFinders[0]);
  NavMeshAgent& ship = scene.Ship({0, 0, 0}, 10.0f);
  // With no mesh at all the call returns false, unlike the closed lagoon, where it returns true
  // with a partial path.
  EXPECT_FALSE(ship.SetDestination({0, 0, 100}));
  scene.world.StepSeconds(1.0f);
  EXPECT_EQ(ship.transform().position(), Vec3::zero());
}

}  // namespace
}  // namespace bs
