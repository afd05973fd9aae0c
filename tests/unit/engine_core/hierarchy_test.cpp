/*
 * Exercises the object tree of a World: how a child's pose follows from its parent's, what
 * reparenting does to it, and how objects are found by path, name, tag and layer. Each test builds
 * its own World and small tree, moves or switches something, and reads the result back in both
 * local and world terms where that matters. Expected positions are worked out by hand for a system
 * where +Z is forward, +Y is up and a yaw of 90 degrees turns forward into +X.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace bs {
namespace {

// Rotations go through trigonometry and quaternions, so results such as a zero come back slightly
// off and are compared within this margin. Angles in degrees get a wider one, 1e-3.
constexpr float kTol = 1e-4f;

void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTol);
  EXPECT_NEAR(actual.y, expected.y, kTol);
  EXPECT_NEAR(actual.z, expected.z, kTol);
}

TEST(Hierarchy, ChildPoseFollowsTheParent) {
  World world;
  GameObject* ship = world.CreateObject("Ship");
  GameObject* gun = world.CreateObject("Gun", ship);
  ship->transform().SetPosition({10, 0, 0});
  ship->transform().SetEulerAngles({0, 90, 0});
  gun->transform().SetLocalPosition({0, 1, 2});
  // Two metres ahead of a ship facing +X is two metres further along +X.
  ExpectVec(gun->transform().position(), {12, 1, 0});
  ExpectVec(gun->transform().forward(), Vec3::right());
  EXPECT_NEAR(gun->transform().eulerAngles().y, 90.0f, 1e-3f);
  ExpectVec(ship->transform().InverseTransformPoint({12, 1, 0}), {0, 1, 2});
  ExpectVec(ship->transform().TransformDirection(Vec3::forward()), Vec3::right());
  // Setting a world position has to solve for the local one. The offset from the ship is (0, 0,
  // -5), and a yaw of 90 degrees turns local +X into world -Z, so the local position is (5, 0, 0).
  gun->transform().SetPosition({10, 0, -5});
  ExpectVec(gun->transform().localPosition(), {5, 0, 0});
  // No rotation in the world under a parent turned by 90 degrees means a local yaw of -90, which
  // is reported as 270.
  gun->transform().SetRotation(Quat::Identity());
  EXPECT_NEAR(gun->transform().localEulerAngles().y, 270.0f, 1e-3f);
}

TEST(Hierarchy, ScaledParentScalesChildOffsets) {
  World world;
  GameObject* root = world.CreateObject("Root");
  GameObject* child = world.CreateObject("Child", root);
  root->transform().SetLocalScale({2, 2, 2});
  child->transform().SetLocalPosition({1, 0, 0});
  ExpectVec(child->transform().position(), {2, 0, 0});
  ExpectVec(child->transform().lossyScale(), {2, 2, 2});
}

TEST(Hierarchy, SetParentKeepsOrTakesOverTheWorldPose) {
  struct Case {
    bool keep;
    Vec3 expected_position;
    Vec3 expected_local;
  };
  // Keeping the world pose gives a local position of (1, 2, 3) - (5, 0, 0) = (-4, 2, 3). Not
  // keeping it leaves the local numbers as they were, so the child jumps to (5, 0, 0) + (1, 2, 3)
  // = (6, 2, 3).
  const Case cases[] = {{true, {1, 2, 3}, {-4, 2, 3}}, {false, {6, 2, 3}, {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    World world;
    GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({5, 0, 0});
    GameObject* child = world.CreateObject("Child");
    child->transform().SetPosition({1, 2, 3});
    child->transform().SetParent(&parent->transform(), c.keep);
    ExpectVec(child->transform().position(), c.expected_position);
    ExpectVec(child->transform().localPosition(), c.expected_local);
    EXPECT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(parent->transform().GetChild(0), &child->transform());
  }
}

TEST(Hierarchy, UnparentingKeepsRotationAndRefusesCycles) {
  World world;
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B", a);
  a->transform().SetEulerAngles({0, 45, 0});
  // With no second argument SetParent keeps the world pose, so the 45 degrees that B had from its
  // parent become its own.
  b->transform().SetParent(nullptr);
  EXPECT_NEAR(b->transform().eulerAngles().y, 45.0f, 1e-3f);
  b->transform().SetParent(&a->transform());
  // B is under A by now, so this would close a loop. The call is refused with a log line and A
  // stays a root.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_TRUE(world.log().Contains("under its own child"));
}

TEST(Hierarchy, FindsChildrenByPath) {
  World world;
  GameObject* ship = world.CreateObject("Ship");
  GameObject* holder = world.CreateObject("Cannon Holder", ship);
  GameObject* cannon = world.CreateObject("Cannon", holder);
  GameObject* spawn = world.CreateObject("SpawnBall", cannon);
  EXPECT_EQ(ship->transform().Find("Cannon Holder/Cannon/SpawnBall"), &spawn->transform());
  EXPECT_EQ(ship->transform().Find("Cannon Holder/Nothing"), nullptr);
  EXPECT_EQ(ship->transform().Find(""), nullptr);
  EXPECT_EQ(world.Find("Ship/Cannon Holder/Cannon"), cannon);
  EXPECT_EQ(world.Find("/Ship/Cannon Holder"), holder);
  // Transform paths see inactive children; World::Find does not.
  cannon->SetActive(false);
  EXPECT_EQ(ship->transform().Find("Cannon Holder/Cannon/SpawnBall"), &spawn->transform());
  EXPECT_EQ(world.Find("Ship/Cannon Holder/Cannon"), nullptr);
  // SpawnBall was not switched off itself; it is inactive because its parent is, and that is
  // enough to hide it from the world's search.
  EXPECT_EQ(world.Find("SpawnBall"), nullptr);
}

TEST(Hierarchy, FindByNameAndTagSeesOnlyActiveObjects) {
  World world;
  GameObject* rock1 = world.CreateObject("Rock");
  GameObject* rock2 = world.CreateObject("Rock");
  GameObject* sea = world.CreateObject("Sea");
  rock1->SetTag("Mountain");
  rock2->SetTag("Mountain");
  sea->SetTag("Water");
  EXPECT_EQ(world.Find("Rock"), rock1);
  EXPECT_EQ(world.FindWithTag("Water"), sea);
  // Objects sharing a tag come back in the order they were made, and Find picks the first active
  // one of a name. Once rock1 is inactive, rock2 takes its place in both.
  EXPECT_EQ(world.FindObjectsWithTag("Mountain"), (std::vector<GameObject*>{rock1, rock2}));
  rock1->SetActive(false);
  EXPECT_EQ(world.Find("Rock"), rock2);
  EXPECT_EQ(world.FindObjectsWithTag("Mountain"), (std::vector<GameObject*>{rock2}));
  EXPECT_EQ(world.FindWithTag("Ship"), nullptr);
  EXPECT_EQ(sea->tag(), "Water");
  EXPECT_EQ(world.CreateObject("New")->tag(), "Untagged");
}

TEST(Hierarchy, LayersHaveNamesAndMasks) {
  World world;
  EXPECT_EQ(world.layers().NameToLayer("Water"), 4);
  EXPECT_EQ(world.layers().LayerToName(0), "Default");
  EXPECT_TRUE(world.layers().SetName(8, "Ship"));
  EXPECT_FALSE(world.layers().SetName(32, "Nope"));
  EXPECT_EQ(world.layers().NameToLayer("Ship"), 8);
  EXPECT_EQ(world.layers().NameToLayer("Nothing"), -1);
  // Unknown names add no bit, where shifting by their index of -1 would be undefined. The result
  // is 16 + 256 = 272.
  EXPECT_EQ(world.layers().GetMask({"Water", "Ship", "Nothing"}), (1u << 4) | (1u << 8));
  GameObject* go = world.CreateObject("Boat");
  go->SetLayer(8);
  // A layer outside the range is logged and ignored, so the earlier 8 stays.
  go->SetLayer(40);
  EXPECT_EQ(go->layer(), 8);
  EXPECT_TRUE(world.log().Contains("outside 0..31"));
  // Another World has its own names.
  World other;
  EXPECT_EQ(other.layers().NameToLayer("Ship"), -1);
}

TEST(Hierarchy, RotateTranslateAndLookAt) {
  World world;
  Transform& t = world.CreateObject("Ship")->transform();
  t.Rotate({0, 90, 0});
  // Without a Space argument the move is along the object's own axes, so 3 forward after a yaw of
  // 90 degrees is 3 along world +X.
  t.Translate(Vec3::forward() * 3.0f);
  ExpectVec(t.position(), {3, 0, 0});
  t.Translate({0, 0, 1}, Space::kWorld);
  ExpectVec(t.position(), {3, 0, 1});
  t.LookAt({3, 0, 11});
  ExpectVec(t.forward(), Vec3::forward());
  // A turn of 90 degrees about the up axis through the origin takes (x, z) to (z, -x), so (3, 0,
  // 1) goes to (1, 0, -3).
  t.RotateAround(Vec3::zero(), Vec3::up(), 90);
  ExpectVec(t.position(), {1, 0, -3});
}

TEST(Hierarchy, SiblingOrderCanChange) {
  World world;
  GameObject* root = world.CreateObject("Root");
  GameObject* a = world.CreateObject("A", root);
  GameObject* b = world.CreateObject("B", root);
  // Moving B to the front pushes A from index 0 to 1. An index past the last child gives null.
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &b->transform());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform().GetChild(5), nullptr);
}

}  // namespace
}  // namespace bs
