/*
 * Builds small scenes in a World and checks what PhysicsWorld's ray, line and sphere queries
 * report about them. The fixture creates objects, each test hangs colliders on them, and the query
 * result is compared with distances worked out by hand from the shapes' sizes. Many tests change
 * an object between two queries and expect the second to see the change with no step in between.
 * Step runs only after a Destroy, before the effect is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace bs {
namespace {

// Compares component by component, so a failure shows which axis is off, and the test goes on
// afterwards.
void ExpectNear(Vec3 expected, Vec3 actual, float tolerance = 1e-3f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// A square island 20 m wide whose flat top stands 5 m above its base, as two triangles.
std::shared_ptr<const TriangleMesh> FlatTop() {
  // Both triangles share the diagonal from corner 0 to corner 2. Their indices run so that the
  // cross product of the edges points up: for 0, 2, 1 it is (20, 0, 20) x (20, 0, 0) = (0, 400,
  // 0).
  return std::make_shared<const TriangleMesh>(
      std::vector<Vec3>{{-10, 5, -10}, {10, 5, -10}, {10, 5, 10}, {-10, 5, 10}},
      std::vector<int>{0, 2, 1, 0, 3, 2});
}

// The test framework builds a new fixture for each test, so world_ starts out empty and no
// collider carries over into the next test.
class PhysicsQueries : public testing::Test {
 protected:
  // The position is in world space even below a parent, because it is set after the parent is
  // known. A deck created at z = 10 under a ship at z = 10 is met at 9.5, not at 19.5.
  GameObject* Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* go = world_.CreateObject(name, parent);
    go->transform().SetPosition(position);
    return go;
  }
  PhysicsWorld& physics() { return PhysicsWorld::Of(world_); }

  World world_;
};

// One row of the shot table. For a miss the test returns early, so point, normal and distance are
// not read and may stay empty.
struct ShotCase {
  std::string name;
  Vec3 origin;
  Vec3 direction;
  std::string hit_object;  // "" for a miss
  Vec3 point;
  Vec3 normal;
  float distance;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ShotCase& c, std::ostream* out) {
  *out << c.name;
}

class ShotsAtEachShape : public PhysicsQueries, public testing::WithParamInterface<ShotCase> {
 protected:
  // Sets up one scene shared by the whole table. The sea lies under everything, so a downward shot
  // that misses a shape ends on the water rather than in nothing.
  void SetUp() override {
    // A hull turned to face +x, scaled to 4 x 2 x 10 m, standing at (0, 1, 50).
    GameObject* hull = Object("Hull", {0, 1, 50});
    // The quarter turn lays the hull's local z along world x. With the scale below, the hull fills
    // x from -5 to 5, y from 0 to 2 and z from 48 to 52.
    hull->transform().SetRotation(Quat::Euler(0, 90, 0));
    hull->transform().SetLocalScale({4, 2, 10});
    hull->AddComponent<BoxCollider>();
    // A buoy of radius 0.5 scaled by 3 (1.5 m) at (30, 0, 0).
    GameObject* buoy = Object("Buoy", {30, 0, 0});
    // The scale is uneven on purpose: the buoy row expects the top at y = 1.5 although y is scaled
    // by 1, so the ball stays round and takes the largest scale, 0.5 x 3.
    buoy->transform().SetLocalScale({3, 1, 1});
    buoy->AddComponent<SphereCollider>();
    Object("Sea", {0, 0, 0})->AddComponent<PlaneCollider>();
    // The island's mesh is stretched twice as high: its top is at 10 m.
    GameObject* island = Object("Island", {0, 0, -100});
    // The mesh reaches 10 m from its centre along x and z, which this scale leaves alone, so a
    // shot at x = 5 meets the top and one at x = 11 passes the edge.
    island->transform().SetLocalScale({1, 2, 1});
    island->AddComponent<MeshCollider>(FlatTop());
  }
};

TEST_P(ShotsAtEachShape, FirstHitIsTheExpectedSurface) {
  const ShotCase& c = GetParam();
  auto hit = physics().Raycast(c.origin, c.direction);
  if (c.hit_object.empty()) {
    // The message is evaluated only if the expectation fails, and then hit does hold a value, so
    // reading the name is valid.
    EXPECT_FALSE(hit.has_value()) << hit->collider->name();
    return;
  }
  // Ends the test on a miss, since the lines below read through the optional.
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(c.hit_object, hit->collider->name());
  ExpectNear(c.point, hit->point);
  ExpectNear(c.normal, hit->normal);
  EXPECT_NEAR(c.distance, hit->distance, 1e-3f);
}

// Each distance follows from the scene's sizes: hull_side stops at 50 - 4 / 2 = 48, hull_bow
// travels from -20 to -5, and hull_deck falls from 10 to 2. The shot from under the sea starts
// within the solid side of the plane and so meets nothing on its way up. The last argument turns
// each row's name into the test's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ShotsAtEachShape,
    testing::Values(
        // Turned to face +x, the hull is 10 m long along x and 4 m wide along z.
        ShotCase{"hull_side", {0, 1, 0}, {0, 0, 1}, "Hull", {0, 1, 48}, {0, 0, -1}, 48},
        ShotCase{"hull_bow", {-20, 1, 50}, {1, 0, 0}, "Hull", {-5, 1, 50}, {-1, 0, 0}, 15},
        ShotCase{"hull_deck", {3, 10, 50}, {0, -1, 0}, "Hull", {3, 2, 50}, {0, 1, 0}, 8},
        ShotCase{"buoy", {30, 10, 0}, {0, -1, 0}, "Buoy", {30, 1.5f, 0}, {0, 1, 0}, 8.5f},
        ShotCase{"sea", {10, 20, 10}, {0, -1, 0}, "Sea", {10, 0, 10}, {0, 1, 0}, 20},
        ShotCase{"island_top", {5, 30, -100}, {0, -1, 0}, "Island", {5, 10, -100}, {0, 1, 0}, 20},
        ShotCase{"past_the_island_edge",
                 {11, 30, -100},
                 {0, -1, 0},
                 "Sea",
                 {11, 0, -100},
                 {0, 1, 0},
                 30},
        ShotCase{"from_under_the_sea", {10, -5, 10}, {0, 1, 0}, "", {}, {}, 0},
        ShotCase{"into_the_sky", {10, 5, 10}, {0, 1, 0}, "", {}, {}, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsQueries, MasksChooseTheLayersARayMeets) {
  GameObject* near_wall = Object("Near", {0, 0, 5});
  near_wall->SetLayer(8);
  near_wall->AddComponent<BoxCollider>();
  GameObject* far_wall = Object("Far", {0, 0, 10});
  far_wall->AddComponent<BoxCollider>();
  GameObject* ignored = Object("Ignored", {0, 0, 2});
  // This box is the nearest of the three, yet the first query below expects Near, because the
  // default mask leaves layer 2 out. Only the query with kEverythingMask meets it.
  ignored->SetLayer(2);
  ignored->AddComponent<BoxCollider>();

  EXPECT_EQ("Near", physics().Raycast({}, {0, 0, 1})->collider->name());
  // Taking layer 8 out of the default mask lets the ray pass through Near and go on to the box
  // behind it.
  EXPECT_EQ("Far", physics()
                       .Raycast({}, {0, 0, 1}, 100, kDefaultRaycastLayers & ~LayerBit(8))
                       ->collider->name());
  EXPECT_EQ("Near", physics().Raycast({}, {0, 0, 1}, 100, LayerBit(8))->collider->name());
  EXPECT_FALSE(physics().Raycast({}, {0, 0, 1}, 100, LayerBit(9)).has_value());
  EXPECT_EQ("Ignored", physics().Raycast({}, {0, 0, 1}, 100, kEverythingMask)->collider->name());
  // A ball's ignore list turned into the layers it tests.
  LayerMask ignore_layers = LayerBit(8) | LayerBit(2);
  // Inverting the list starts from all layers, not from the default ones, so layer 2 has to be in
  // the list itself or the ray would stop at Ignored.
  EXPECT_EQ("Far", physics().Linecast({}, {0, 0, 20}, ~ignore_layers)->collider->name());
}

// A trigger counts as a hit by default. The caller has to pass kIgnore to see through it, and that
// holds for the single and the collecting query alike.
TEST_F(PhysicsQueries, TriggersAreMetOnlyWhenAsked) {
  GameObject* checkpoint = Object("Checkpoint", {0, 0, 5});
  checkpoint->AddComponent<BoxCollider>()->SetIsTrigger(true);
  Object("Wall", {0, 0, 10})->AddComponent<BoxCollider>();

  EXPECT_EQ("Checkpoint", physics().Raycast({}, {0, 0, 1})->collider->name());
  EXPECT_EQ("Wall", physics()
                        .Raycast({}, {0, 0, 1}, 100, kDefaultRaycastLayers, QueryTriggers::kIgnore)
                        ->collider->name());
  auto all =
      physics().RaycastAll({}, {0, 0, 1}, 100, kDefaultRaycastLayers, QueryTriggers::kIgnore);
  ASSERT_EQ(1u, all.size());
}

TEST_F(PhysicsQueries, NearestOfSeveralWinsWhateverTheirOrder) {
  // The creation order is neither rising nor falling, so a query that returned the first or the
  // last box it tried would fail.
  for (float z : {30.0f, 10.0f, 50.0f, 20.0f}) {
    Object("Box" + std::to_string(static_cast<int>(z)), {0, 0, z})->AddComponent<BoxCollider>();
  }
  auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ("Box10", hit->collider->name());
  // The box is 1 m deep by default, so its near face lies half a metre before its centre: 10 -
  // 0.5.
  EXPECT_NEAR(9.5f, hit->distance, 1e-4f);

  // A reach of 40 takes in Box30, whose face is at 29.5, but not Box50 at 49.5. The list must come
  // back sorted from near to far.
  auto all = physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 40);
  std::vector<std::string> names;
  for (const RaycastHit& h : all) names.push_back(h.collider->name());
  EXPECT_EQ((std::vector<std::string>{"Box10", "Box20", "Box30"}), names);

  // From behind the nearest, pointing back: the one behind the origin is not met.
  EXPECT_EQ("Box30", physics().Raycast({0, 0, 25}, {0, 0, 1})->collider->name());
}

// Each way of switching a collider off is tried alone and undone before the next, so the wall
// behind the ship shows up only through the change just made.
TEST_F(PhysicsQueries, InactiveObjectsAndDisabledCollidersAreNotHit) {
  GameObject* fleet = Object("Fleet", {});
  GameObject* ship = Object("Ship", {0, 0, 10}, fleet);
  auto* hull = ship->AddComponent<BoxCollider>();
  Object("Wall", {0, 0, 20})->AddComponent<BoxCollider>();

  EXPECT_EQ("Ship", physics().Raycast({}, {0, 0, 1})->collider->name());
  ship->SetActive(false);
  EXPECT_EQ("Wall", physics().Raycast({}, {0, 0, 1})->collider->name());
  ship->SetActive(true);
  EXPECT_EQ("Ship", physics().Raycast({}, {0, 0, 1})->collider->name());
  // The ship itself stays switched on here; an inactive parent is enough to hide it.
  fleet->SetActive(false);
  EXPECT_EQ("Wall", physics().Raycast({}, {0, 0, 1})->collider->name());
  fleet->SetActive(true);
  hull->SetEnabled(false);
  EXPECT_EQ("Wall", physics().Raycast({}, {0, 0, 1})->collider->name());
  hull->SetEnabled(true);
  EXPECT_EQ("Ship", physics().Raycast({}, {0, 0, 1})->collider->name());

  world_.Destroy(ship);
  // The wall is checked for only after a step, so the test leaves open whether a destroyed object
  // is still met before one has run.
  world_.Step(0.02f);
  EXPECT_EQ("Wall", physics().Raycast({}, {0, 0, 1})->collider->name());
}

// Follows the deck's near face through a chain of changes: its parent moves to 20 (20 - 0.5), is
// stretched four times along z (20 - 2), lets go of it, and then the box's own depth doubles (20 -
// 4).
TEST_F(PhysicsQueries, ATestSeesAnObjectWhereItWasJustMoved) {
  GameObject* ship = Object("Ship", {0, 0, 10});
  GameObject* deck = Object("Deck", {0, 0, 10}, ship);
  deck->AddComponent<BoxCollider>();
  EXPECT_NEAR(9.5f, physics().Raycast({}, {0, 0, 1})->distance, 1e-4f);
  ship->transform().SetPosition({0, 0, 20});
  EXPECT_NEAR(19.5f, physics().Raycast({}, {0, 0, 1})->distance, 1e-4f);
  ship->transform().SetLocalScale({1, 1, 4});
  EXPECT_NEAR(18.0f, physics().Raycast({}, {0, 0, 1})->distance, 1e-4f);
  // Leaving the parent keeps the world position and the stretched size, so the distance must not
  // change.
  deck->transform().SetParent(nullptr);
  EXPECT_NEAR(18.0f, physics().Raycast({}, {0, 0, 1})->distance, 1e-4f);
  deck->GetComponent<BoxCollider>()->SetSize({1, 1, 2});
  EXPECT_NEAR(16.0f, physics().Raycast({}, {0, 0, 1})->distance, 1e-4f);
}

TEST_F(PhysicsQueries, ATestSeesWhatChangedSinceTheLastOne) {
  GameObject* deck = Object("Deck", {0, 0, 10});
  deck->AddComponent<BoxCollider>();
  GameObject* ship = Object("Ship", {});
  GameObject* fleet = Object("Fleet", {});
  // This query comes before any parenting, so whatever physics keeps from it has to be refreshed
  // by the changes below.
  EXPECT_NEAR(9.5f, physics().Raycast({}, {0, 0, 1})->distance, 1e-4f);
  // Put under parents after the first test: their moves still move it.
  deck->transform().SetParent(&ship->transform());
  // The deck kept its world place when it was attached, 10 m ahead of the ship, so it now stands
  // at 30. Later the fleet carries ship and deck 10 m further, to 40.
  ship->transform().SetPosition({0, 0, 20});
  EXPECT_NEAR(29.5f, physics().Raycast({}, {0, 0, 1})->distance, 1e-4f);
  ship->transform().SetParent(&fleet->transform());
  fleet->transform().SetPosition({0, 0, 10});
  EXPECT_NEAR(39.5f, physics().Raycast({}, {0, 0, 1})->distance, 1e-4f);
  deck->SetLayer(8);
  EXPECT_FALSE(physics().Raycast({}, {0, 0, 1}, 100, ~LayerBit(8)).has_value());
  // Back on the default layer, so the last query can miss only because of the trigger flag.
  deck->SetLayer(0);
  deck->GetComponent<BoxCollider>()->SetIsTrigger(true);
  EXPECT_FALSE(physics()
                   .Raycast({}, {0, 0, 1}, 100, kDefaultRaycastLayers, QueryTriggers::kIgnore)
                   .has_value());
}

TEST_F(PhysicsQueries, ALineThatEndsRightOnAFaceMeetsIt) {
  // Near the origin and far out at sea, where a float's steps are coarse.
  for (float x : {0.0f, 5000.0f, -40000.0f}) {
    // Each x gets a world of its own, so there is just one wall to meet.
    World world;
    GameObject* wall = world.CreateObject("Wall");
    wall->transform().SetPosition({x, 0, 10});
    wall->AddComponent<BoxCollider>();
    // The line ends at 9.5, exactly where the wall's face lies (10 - 0.5). The end point counts as
    // part of the line, and rounding at x = -40000, where neighbouring floats are about 0.004
    // apart, must not lose the hit.
    auto hit = PhysicsWorld::Of(world).Linecast({x, 0, 0}, {x, 0, 9.5f});
    ASSERT_TRUE(hit) << x;
    EXPECT_FLOAT_EQ(9.5f, hit->distance) << x;
  }
}

TEST_F(PhysicsQueries, AFastBallNeverSkipsAThinPlank) {
  // A plank 0.1 m thick across the line of fire, and a ball at 300 m/s that covers 5 m between
  // frames; each frame tests the segment from the last position to the new one.
  GameObject* plank = Object("Plank", {0, 5, 100.03f});
  // The near face is at 100.03 - 0.05 = 99.98. Frame 20 puts the ball at 100 x cos(1 degree),
  // about 99.985, only 5 mm past that face, so the hit depends on the very end of the segment.
  plank->AddComponent<BoxCollider>(Vec3{}, Vec3{10, 10, 0.1f});
  Object("Sea", {})->AddComponent<PlaneCollider>();
  const float speed = 300.0f;
  const float angle = 1.0f * Mathf::kDeg2Rad;
  Vec3 muzzle{0, 5, 0};
  Vec3 last = muzzle;
  std::optional<RaycastHit> hit;
  for (int frame = 1; frame <= 120 && !hit; ++frame) {
    float t = frame / 60.0f;
    // The term 5 * t * t is the fall under a gravity of 10. At frame 20 the ball is at about y =
    // 6.2, inside the plank's span from 0 to 10 and well above the sea.
    Vec3 now =
        muzzle + Vec3{0, speed * t * std::sin(angle) - 5 * t * t, speed * t * std::cos(angle)};
    hit = physics().Linecast(last, now);
    // Each segment starts where the last one ended, so no gap is left between frames for a plank
    // to hide in.
    last = now;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ("Plank", hit->collider->name());
  EXPECT_NEAR(99.98f, hit->point.z, 1e-3f);
  ExpectNear({0, 0, -1}, hit->normal);
}

TEST_F(PhysicsQueries, ShotsStartedInsideAHullPassOutOfIt) {
  // Broadside muzzles sit inside their own hull's box.
  Object("Own hull", {0, 0, 0})->AddComponent<BoxCollider>(Vec3{}, Vec3{4, 4, 10});
  Object("Enemy", {20, 0, 0})->AddComponent<BoxCollider>();
  // The start at x = 1 lies inside the own hull, which reaches to x = 2. Leaving a box is not a
  // hit, so the first surface met is the enemy's.
  auto hit = physics().Linecast({1, 0, 0}, {30, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ("Enemy", hit->collider->name());
}

TEST_F(PhysicsQueries, DegenerateRaysMeetNothing) {
  Object("Wall", {0, 0, 5})->AddComponent<BoxCollider>();
  // Every ordered comparison with NaN is false, so a check such as "less than zero" does not catch
  // it. That is why origin, direction, distance and radius are each tried with it or with another
  // useless value.
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(physics().Raycast({nan, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, nan}));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, -1));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, nan));
  EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, nan).empty());
  // An unnormalised direction still measures distance in metres.
  EXPECT_NEAR(4.5f, physics().Raycast({0, 0, 0}, {0, 0, 7})->distance, 1e-5f);
}

TEST_F(PhysicsQueries, ASquashedOrEmptyMeshIsNeverHit) {
  GameObject* island = Object("Island", {0, 0, 0});
  // A height scale of 0 flattens the mesh and cannot be inverted, so it must count as nothing to
  // hit rather than as a surface at y = 0.
  island->transform().SetLocalScale({1, 0, 1});
  island->AddComponent<MeshCollider>(FlatTop());
  Object("Empty", {0, 0, 0})->AddComponent<MeshCollider>();
  EXPECT_FALSE(physics().Raycast({0, 30, 0}, {0, -1, 0}));
  // The squashed state must not stick: with its scale restored, the top is at 5 again and the shot
  // travels 30 - 5.
  island->transform().SetLocalScale({1, 1, 1});
  EXPECT_NEAR(25.0f, physics().Raycast({0, 30, 0}, {0, -1, 0})->distance, 1e-4f);
}

// The gaps from the origin are 1.5 to the near box, 4.5 to the far box, 1.5 to the ball, 3 to the
// sea and 1 to the island. A radius of 1.6 therefore finds three of them, in order of creation,
// and 4.6 finds all five.
TEST_F(PhysicsQueries, OverlapSphereFindsWhatTouchesTheBall) {
  Object("Near box", {2, 0, 0})->AddComponent<BoxCollider>();
  Object("Far box", {5, 0, 0})->AddComponent<BoxCollider>();
  Object("Ball", {0, 2, 0})->AddComponent<SphereCollider>();
  Object("Sea", {0, -3, 0})->AddComponent<PlaneCollider>();
  GameObject* island = Object("Island", {0, -4, 0});
  island->AddComponent<MeshCollider>(FlatTop());  // top at y = 1
  std::vector<std::string> names;
  for (Collider* c : physics().OverlapSphere({0, 0, 0}, 1.6f)) names.push_back(c->name());
  EXPECT_EQ((std::vector<std::string>{"Near box", "Ball", "Island"}), names);
  EXPECT_EQ(5u, physics().OverlapSphere({0, 0, 0}, 4.6f).size());
  EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 1.6f, LayerBit(3)).empty());
}

TEST_F(PhysicsQueries, ATurnedMeshFacesItsShotsWithTheTurnedNormal) {
  // The flat top stood on its side: turned 90 degrees about z it becomes a wall facing -x.
  GameObject* cliff = Object("Cliff", {0, 0, 0});
  // The turn sends a point (x, 5) to (-5, x), so the top becomes a wall at x = -5, and the up
  // normal turns to -x along with it.
  cliff->transform().SetRotation(Quat::Euler(0, 0, 90));
  cliff->AddComponent<MeshCollider>(FlatTop());
  auto hit = physics().Raycast({-20, 2, 3}, {1, 0, 0});
  ASSERT_TRUE(hit);
  ExpectNear({-5, 2, 3}, hit->point);
  ExpectNear({-1, 0, 0}, hit->normal);
  EXPECT_NEAR(15.0f, hit->distance, 1e-4f);
}

// The hit names the collider's own transform, while the body is found higher up the tree. A
// kinematic body counts as the body of its parts too.
TEST_F(PhysicsQueries, AHitOnAShipsPartLeadsToTheShipAndItsBody) {
  GameObject* ship = Object("Ship", {0, 0, 20});
  auto* body = ship->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  GameObject* mast = Object("Mast", {0, 5, 20}, ship);
  mast->AddComponent<BoxCollider>(Vec3{}, Vec3{1, 10, 1});
  auto hit = physics().Linecast({0, 5, 0}, {0, 5, 40});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&mast->transform(), &hit->transform());
  EXPECT_EQ(&ship->transform(), &hit->transform().root());
  EXPECT_EQ(body, hit->rigidbody());
}

// The expected answer is always the nearest enabled body on the collider's own object or above it,
// or null if there is none. Each step changes one link in that chain and asks again.
TEST_F(PhysicsQueries, AColliderKnowsTheBodyItMovesWithAfterEveryChange) {
  GameObject* ship = Object("Ship", {});
  GameObject* boat = Object("Boat", {});
  GameObject* mast = Object("Mast", {}, ship);
  auto* collider = mast->AddComponent<BoxCollider>();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  auto* ship_body = ship->AddComponent<Rigidbody>();
  EXPECT_EQ(collider->attachedRigidbody(), ship_body);
  auto* own_body = mast->AddComponent<Rigidbody>();
  EXPECT_EQ(collider->attachedRigidbody(), own_body);
  // A disabled body is passed over, so the search goes on to the ship's. It stays disabled to the
  // end, which is why later answers come from the parents.
  own_body->SetEnabled(false);
  EXPECT_EQ(collider->attachedRigidbody(), ship_body);
  auto* boat_body = boat->AddComponent<Rigidbody>();
  mast->transform().SetParent(&boat->transform());
  EXPECT_EQ(collider->attachedRigidbody(), boat_body);
  boat->SetActive(false);
  boat->SetActive(true);
  EXPECT_EQ(collider->attachedRigidbody(), boat_body);
  world_.Destroy(boat_body);
  world_.Step(0.02f);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  // The boat has lost its body by now, so with the mast under the ship and the ship under the
  // boat, the ship's body is the one found.
  ship->transform().SetParent(&boat->transform());
  mast->transform().SetParent(&ship->transform());
  EXPECT_EQ(collider->attachedRigidbody(), ship_body);
}

TEST_F(PhysicsQueries, EveryWorldHasItsOwnPhysics) {
  World other;
  Object("Wall", {0, 0, 5})->AddComponent<BoxCollider>();
  EXPECT_TRUE(physics().Raycast({}, {0, 0, 1}));
  EXPECT_FALSE(PhysicsWorld::Of(other).Raycast({}, {0, 0, 1}));
}

}  // namespace
}  // namespace bs
