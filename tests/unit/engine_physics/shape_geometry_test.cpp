/*
 * Checks the geometry functions on their own, with no world or colliders. A ray function returns
 * whether it hit and fills in distance and normal; a contact function returns whether two shapes
 * overlap and fills in a depth and a normal that points from the second shape towards the first.
 * The tables hold shots and overlaps whose answers can be worked out by hand, with near misses
 * beside the hits to pin down the limits.
 */
#include "engine/physics/shape_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/physics/triangle_mesh.h"

namespace bs::physics {
namespace {

// Takes full edge lengths and stores half of them, together with the three axes turned by the
// rotation, in the order right, up, forward.
OrientedBox Box(Vec3 center, Vec3 size, Quat rotation = Quat::Identity()) {
  return {center,
          {rotation * Vec3::right(), rotation * Vec3::up(), rotation * Vec3::forward()},
          {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}};
}

void ExpectNear(Vec3 expected, Vec3 actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-4f);
  EXPECT_NEAR(expected.y, actual.y, 1e-4f);
  EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

// Distance and normal are read only for hits. The direction need not have unit length, because the
// test normalises it first.
struct RayCase {
  std::string name;
  Vec3 origin;
  Vec3 direction;
  float max_distance;
  bool hits;
  float distance;
  Vec3 normal;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RayCase& c, std::ostream* out) {
  *out << c.name;
}

class RayBoxTest : public testing::TestWithParam<RayCase> {};

TEST_P(RayBoxTest, MeetsTheTurnedBoxWhereExpected) {
  const RayCase& c = GetParam();
  OrientedBox box = Box({0, 0, 0}, {2, 2, 2}, Quat::Euler(0, 45, 0));
  RayHitInfo hit;
  // Stops here if the outcome is wrong, so hit is read only after a real hit.
  ASSERT_EQ(c.hits, RayBox(c.origin, c.direction.normalized(), c.max_distance, box, hit));
  if (!c.hits) return;
  EXPECT_NEAR(c.distance, hit.distance, 1e-4f);
  ExpectNear(c.normal, hit.normal);
}

// Sine and cosine of 45 degrees, and also half the diagonal of a unit square; it serves as both
// below.
const float kR = std::sqrt(0.5f);

// The turned box reaches the square root of 2 along x, and its faces are 1 from the centre. In
// edge_on two faces are met at once, and the expected normal is that of the box's own x axis. The
// limit is inclusive: 9 reaches the top and 8.9 does not. A ray that runs parallel to a pair of
// faces, as in parallel_above, never crosses them and has to be rejected by its position.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayBoxTest,
    testing::Values(
        // Turned by 45 degrees the box shows an edge to a shot along x.
        RayCase{"edge_on", {-5, 0.5f, 0}, {1, 0, 0}, 100, true, 5 - std::sqrt(2.0f), {-kR, 0, kR}},
        RayCase{"face_on", {-5, 0, -5}, {1, 0, 1}, 100, true, std::sqrt(50.0f) - 1, {-kR, 0, -kR}},
        RayCase{"from_above", {0, 10, 0}, {0, -1, 0}, 100, true, 9, {0, 1, 0}},
        RayCase{"too_short", {0, 10, 0}, {0, -1, 0}, 8.9f, false, 0, {}},
        RayCase{"exactly_long_enough", {0, 10, 0}, {0, -1, 0}, 9, true, 9, {0, 1, 0}},
        RayCase{"pointing_away", {0, 10, 0}, {0, 1, 0}, 100, false, 0, {}},
        RayCase{"passing_beside", {-5, 0, 3}, {1, 0, 0}, 100, false, 0, {}},
        RayCase{"from_inside", {0, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
        RayCase{"parallel_above", {-5, 1.5f, 0}, {1, 0, 0}, 100, false, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(RayBox, SegmentThroughAThinPlankHitsItsNearFace) {
  // A ball flying 60 m in one frame crosses a plank 0.1 m thick.
  OrientedBox plank = Box({0, 0, 30}, {4, 4, 0.1f});
  RayHitInfo hit;
  // The near face is at 30 - 0.05. The length of the step does not matter, since the whole segment
  // is tested at once.
  ASSERT_TRUE(RayBox({0, 0, 0}, {0, 0, 1}, 60, plank, hit));
  EXPECT_NEAR(29.95f, hit.distance, 1e-4f);
  ExpectNear({0, 0, -1}, hit.normal);
}

TEST(RaySphere, TableOfShots) {
  // The surface starts at z = 8, which is why a reach of 7.5 falls short. At a height of 2 the ray
  // touches the ball in one point, right above the centre, and 2.01 passes over it.
  Sphere sphere{{0, 0, 10}, 2};
  struct Case {
    Vec3 origin, direction;
    float max_distance;
    bool hits;
    float distance;
    Vec3 normal;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, 100, true, 8, {0, 0, -1}},
      {{0, 2, 0}, {0, 0, 1}, 100, true, 10, {0, 1, 0}},  // grazing the top
      {{0, 2.01f, 0}, {0, 0, 1}, 100, false, 0, {}},
      {{0, 0, 0}, {0, 0, -1}, 100, false, 0, {}},
      {{0, 0, 0}, {0, 0, 1}, 7.5f, false, 0, {}},
      {{0, 0, 10}, {0, 0, 1}, 100, false, 0, {}},  // from the centre
      {{0, 20, 10}, {0, -1, 0}, 100, true, 18, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    RayHitInfo hit;
    ASSERT_EQ(c.hits, RaySphere(c.origin, c.direction, c.max_distance, sphere, hit))
        << c.origin.y << " " << c.direction.z;
    if (!c.hits) continue;
    // The margin is wider than for boxes because a grazing ray takes the square root of a value
    // near zero, which magnifies rounding errors.
    EXPECT_NEAR(c.distance, hit.distance, 1e-3f);
    ExpectNear(c.normal, hit.normal);
  }
}

TEST(RayHalfSpace, TheSeaStopsShotsFromAboveOnly) {
  // A point on the surface comes first and the normal second, so the water stands at y = 1 and a
  // shot from 11 travels 10. A start exactly on the surface, pointing down, is a hit at distance
  // 0, while a start below it or a level shot meets nothing.
  HalfSpace sea{{0, 1, 0}, {0, 1, 0}};
  struct Case {
    Vec3 origin, direction;
    float max_distance;
    bool hits;
    float distance;
  } cases[] = {
      {{3, 11, 4}, {0, -1, 0}, 100, true, 10},
      {{0, 11, 0}, Vec3{1, -1, 0}.normalized(), 100, true, 10 * std::sqrt(2.0f)},
      {{0, 11, 0}, {0, -1, 0}, 9.99f, false, 0},
      {{0, 11, 0}, {0, 1, 0}, 100, false, 0},
      {{0, 11, 0}, {1, 0, 0}, 100, false, 0},
      {{0, 0, 0}, {0, 1, 0}, 100, false, 0},  // from under water
      {{0, 1, 0}, {0, -1, 0}, 100, true, 0},  // on the surface
  };
  for (const Case& c : cases) {
    RayHitInfo hit;
    ASSERT_EQ(c.hits, RayHalfSpace(c.origin, c.direction, c.max_distance, sea, hit));
    if (!c.hits) continue;
    EXPECT_NEAR(c.distance, hit.distance, 1e-4f);
    ExpectNear({0, 1, 0}, hit.normal);
  }
}

TEST(RayTriangle, BothFacesAreSolidAndTheNormalFacesTheShot) {
  Triangle t{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
  RayHitInfo hit;
  ASSERT_TRUE(RayTriangle({0, 5, 0}, {0, -1, 0}, 10, t, hit));
  EXPECT_FLOAT_EQ(5, hit.distance);
  ExpectNear({0, 1, 0}, hit.normal);
  // The same triangle shot from below returns the opposite normal, so the order of its corners
  // does not decide which side is solid.
  ASSERT_TRUE(RayTriangle({0, -5, 0}, {0, 1, 0}, 10, t, hit));
  ExpectNear({0, -1, 0}, hit.normal);
  EXPECT_FALSE(RayTriangle({2, 5, 0}, {0, -1, 0}, 10, t, hit));
  EXPECT_FALSE(RayTriangle({0, 5, 0}, {1, 0, 0}, 10, t, hit));
}

TEST(TriangleMesh, LineTestFindsTheNearestOfManyTriangles) {
  // A grid of 40 x 40 squares at height 0 and a second sheet at height 3 above its middle.
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  auto sheet = [&](float height, int n, float offset) {
    // Indices of a later sheet have to start after the vertices already stored, or they would
    // point into the first sheet.
    int base = static_cast<int>(vertices.size());
    for (int z = 0; z <= n; ++z) {
      for (int x = 0; x <= n; ++x) vertices.push_back({x + offset, height, z + offset});
    }
    for (int z = 0; z < n; ++z) {
      for (int x = 0; x < n; ++x) {
        // A row holds n + 1 vertices, so i + n + 1 is the vertex in the next row. The two
        // triangles of a square share the diagonal between i + 1 and i + n + 1.
        int i = base + z * (n + 1) + x;
        indices.insert(indices.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
      }
    }
  };
  sheet(0, 40, 0);
  sheet(3, 4, 18);
  TriangleMesh mesh(vertices, indices);
  ASSERT_EQ(40 * 40 * 2 + 4 * 4 * 2, mesh.triangleCount());
  RayHitInfo hit;
  // The small sheet covers 18 to 22 both ways, so this shot crosses both sheets and must report
  // the upper one, 10 - 3, whichever was stored first.
  ASSERT_TRUE(mesh.Raycast({20.3f, 10, 20.6f}, {0, -1, 0}, 100, hit));
  EXPECT_FLOAT_EQ(7, hit.distance);
  ASSERT_TRUE(mesh.Raycast({5.5f, 10, 5.5f}, {0, -1, 0}, 100, hit));
  EXPECT_FLOAT_EQ(10, hit.distance);
  // Exactly along a shared edge between two triangles: still solid.
  ASSERT_TRUE(mesh.Raycast({7, 10, 7}, {0, -1, 0}, 100, hit));
  EXPECT_FLOAT_EQ(10, hit.distance);
  EXPECT_FALSE(mesh.Raycast({50, 10, 5}, {0, -1, 0}, 100, hit));
  // A direction scaled by two halves the distance parameter.
  ASSERT_TRUE(mesh.Raycast({5.5f, 10, 5.5f}, {0, -2, 0}, 100, hit));
  // Distance here counts in lengths of the given direction, so a caller who wants metres has to
  // pass a unit vector.
  EXPECT_FLOAT_EQ(5, hit.distance);

  int near_middle = 0;
  // The callback returns true to carry on with the search. The two sheets have 16 triangles within
  // this box, and the upper bound of 200 out of 3232 shows that the search leaves out most of the
  // mesh.
  mesh.ForEachTriangleIn({{19, -1, 19}, {21, 4, 21}}, [&](int) { return ++near_middle, true; });
  EXPECT_GE(near_middle, 8);
  EXPECT_LT(near_middle, 200);
}

TEST(TriangleMesh, BadIndicesAreDropped) {
  // Only the first triple survives: the second names vertex 7 of 3, the third is negative, and the
  // last two indices do not make a triangle.
  TriangleMesh mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7, -1, 0, 1, 2, 1});
  EXPECT_EQ(1, mesh.triangleCount());
  TriangleMesh empty({}, {});
  RayHitInfo hit;
  EXPECT_FALSE(empty.Raycast({0, 1, 0}, {0, -1, 0}, 10, hit));
}

TEST(Contacts, SpheresTouchWithinTheirRadii) {
  ContactInfo c;
  ASSERT_TRUE(ContactSphereSphere({{0, 0, 0}, 1}, {{1.5f, 0, 0}, 1}, c));
  ExpectNear({-1, 0, 0}, c.normal);
  // The radii add up to 2 and the centres are 1.5 apart, so the overlap is 0.5. At 2.01 the gap is
  // already open.
  EXPECT_NEAR(0.5f, c.depth, 1e-5f);
  EXPECT_FALSE(ContactSphereSphere({{0, 0, 0}, 1}, {{2.01f, 0, 0}, 1}, c));
}

// The corner case at the end needs the true distance: the centre is 0.6 beyond each face, which
// makes 0.6 times the square root of 3, about 1.04, from the corner, just over the radius of 1.
TEST(Contacts, SphereAgainstBoxOutsideAndInside) {
  OrientedBox box = Box({0, 0, 0}, {2, 2, 2});
  ContactInfo c;
  ASSERT_TRUE(ContactSphereBox({{0, 1.5f, 0}, 1}, box, c));
  ExpectNear({0, 1, 0}, c.normal);
  EXPECT_NEAR(0.5f, c.depth, 1e-5f);
  // Centre inside, nearer to the +x face.
  ASSERT_TRUE(ContactSphereBox({{0.8f, 0, 0}, 0.5f}, box, c));
  ExpectNear({1, 0, 0}, c.normal);
  // With the centre inside, the ball has to travel 0.2 to the face and then its whole radius of
  // 0.5 to come free.
  EXPECT_NEAR(0.7f, c.depth, 1e-5f);
  // Near a corner, out of reach diagonally although within reach of each face plane.
  EXPECT_FALSE(ContactSphereBox({{1.6f, 1.6f, 1.6f}, 1}, box, c));
}

TEST(Contacts, BoxesPartOnlyWhenAnAxisSeparatesThem) {
  ContactInfo c;
  OrientedBox a = Box({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(ContactBoxBox(Box({0, 1.8f, 0}, {2, 2, 2}), a, c));
  ExpectNear({0, 1, 0}, c.normal);
  EXPECT_NEAR(0.2f, c.depth, 1e-5f);
  // Turned 45 degrees about two axes, the boxes' bounds overlap but a cross axis parts them.
  OrientedBox turned = Box({2.2f, 2.2f, 0}, {2, 2, 2}, Quat::Euler(0, 0, 45));
  EXPECT_TRUE(a.Bounds().Overlaps(turned.Bounds()));
  EXPECT_FALSE(ContactBoxBox(turned, a, c));
  EXPECT_FALSE(ContactBoxBox(Box({0, 2.01f, 0}, {2, 2, 2}), a, c));
}

TEST(Contacts, BoxMeetsTheSeaWithItsLowestCorner) {
  HalfSpace sea{{0, 0, 0}, {0, 1, 0}};
  ContactInfo c;
  ASSERT_TRUE(ContactBoxHalfSpace(Box({0, 0.9f, 0}, {2, 2, 2}), sea, c));
  EXPECT_NEAR(0.1f, c.depth, 1e-5f);
  // The whole bottom face is under water, and the contact point is expected below its middle, at
  // the surface, not at one of its corners.
  ExpectNear({0, 0, 0}, c.point);
  // Stood on an edge, a unit box reaches down by half its diagonal.
  ASSERT_TRUE(ContactBoxHalfSpace(Box({0, 0.7f, 0}, {1, 1, 1}, Quat::Euler(0, 0, 45)), sea, c));
  // The edge reaches down 0.7071 from a centre at 0.7, so only about 7 mm are under water.
  EXPECT_NEAR(kR - 0.7f, c.depth, 1e-5f);
  EXPECT_FALSE(ContactBoxHalfSpace(Box({0, 1.01f, 0}, {2, 2, 2}), sea, c));
  ASSERT_TRUE(ContactSphereHalfSpace({{0, 0.5f, 0}, 1}, sea, c));
  EXPECT_NEAR(0.5f, c.depth, 1e-5f);
}

TEST(Contacts, BoxAndSphereAgainstATriangle) {
  // The cross product of this triangle's edges points down, yet the box above it is pushed up and
  // the ball with its centre below is pushed down. The normal follows the side the body is on, not
  // the order of the corners.
  Triangle ground{{-10, 0, -10}, {10, 0, -10}, {0, 0, 10}};
  ContactInfo c;
  ASSERT_TRUE(ContactBoxTriangle(Box({0, 0.4f, 0}, {1, 1, 1}), ground, c));
  ExpectNear({0, 1, 0}, c.normal);
  EXPECT_NEAR(0.1f, c.depth, 1e-5f);
  EXPECT_FALSE(ContactBoxTriangle(Box({0, 0.6f, 0}, {1, 1, 1}), ground, c));
  // This box is level with the triangle's plane but starts at x = 19.5, beyond the corner at 10,
  // so the plane alone must not count as ground.
  EXPECT_FALSE(ContactBoxTriangle(Box({20, 0, 0}, {1, 1, 1}), ground, c));
  ASSERT_TRUE(ContactSphereTriangle({{0, -0.3f, 0}, 0.5f}, ground, c));
  ExpectNear({0, -1, 0}, c.normal);
  // The centre is 0.3 from the plane and the radius is 0.5, which leaves an overlap of 0.2.
  EXPECT_NEAR(0.2f, c.depth, 1e-5f);
  EXPECT_FALSE(ContactSphereTriangle({{0, 0.6f, 0}, 0.5f}, ground, c));
}

}  // namespace
}  // namespace bs::physics
