// A navigation mesh's answers at the edges of the sea, on every path finder: seas that cannot
// be baked are refused with a log line, a start far from any water finds no path, a goal far
// from any water leaves the path where it starts, and the nearest water to a point on land lies
// clear of the shore. The grid path finder refuses a sea too large for its grid.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/navigation/nav_geometry.h"
#include "tests/support/path_finders.h"

namespace bs {
namespace {

using testsupport::PathFinder;

constexpr float kSeaHalf = 300.0f;

// The sea with one square island, 100 m across and 20 high, in its middle.
NavGeometry SeaWithIsland() {
  NavGeometry geometry;
  geometry.area_min = {-kSeaHalf, 0, -kSeaHalf};
  geometry.area_max = {kSeaHalf, 0, kSeaHalf};
  const Vec3 a{-50, 20, -50}, b{50, 20, -50}, c{50, 20, 50}, d{-50, 20, 50};
  geometry.AddTriangle(a, b, c);
  geometry.AddTriangle(a, c, d);
  return geometry;
}

class NavMeshEdges : public ::testing::TestWithParam<PathFinder> {
 protected:
  Log log;
};

TEST_P(NavMeshEdges, SeasThatCannotBeBakedAreRefusedWithTheReason) {
  struct Case {
    const char* why;
    Vec3 area_max;
    float cell_size;
  };
  for (const Case& c : {Case{"the sea has no area", {-kSeaHalf, 0, kSeaHalf}, 2.0f},
                        Case{"the grid's cells have no size", {kSeaHalf, 0, kSeaHalf}, 0.0f}}) {
    SCOPED_TRACE(c.why);
    NavGeometry geometry = SeaWithIsland();
    geometry.area_max = c.area_max;
    NavBuildSettings settings;
    settings.cell_size = c.cell_size;
    EXPECT_EQ(GetParam().build(geometry, settings, log), nullptr);
    EXPECT_TRUE(log.Contains(std::string("navigation mesh could not be baked: ") + c.why));
  }
}

TEST_P(NavMeshEdges, AStartFarFromAnyWaterFindsNoPath) {
  const std::unique_ptr<NavMesh> mesh = GetParam().build(SeaWithIsland(), {}, log);
  ASSERT_NE(mesh, nullptr);
  NavPath path;
  for (const Vec3 far : {Vec3{2000, 0, 2000}, Vec3{1e30f, 0, -1e30f}, Vec3{NAN, 0, 0}}) {
    EXPECT_FALSE(mesh->FindPath(far, {0, 0, -200}, path));
    EXPECT_TRUE(path.corners.empty());
  }
}

TEST_P(NavMeshEdges, AGoalFarFromAnyWaterLeavesThePathWhereItStarts) {
  const std::unique_ptr<NavMesh> mesh = GetParam().build(SeaWithIsland(), {}, log);
  ASSERT_NE(mesh, nullptr);
  NavPath path;
  ASSERT_TRUE(mesh->FindPath({0, 0, -200}, {2000, 0, 2000}, path));
  ASSERT_EQ(path.corners.size(), 1u);
  EXPECT_NEAR(path.corners[0].x, 0.0f, 2.0f);
  EXPECT_NEAR(path.corners[0].z, -200.0f, 2.0f);
  EXPECT_FALSE(path.complete);
}

TEST_P(NavMeshEdges, TheNearestWaterToAPointOnLandLiesAShipsRadiusOffTheShore) {
  const std::unique_ptr<NavMesh> mesh = GetParam().build(SeaWithIsland(), {}, log);
  ASSERT_NE(mesh, nullptr);
  const std::optional<Vec3> water = mesh->NearestPoint({0, 0, -45});
  ASSERT_TRUE(water.has_value());
  EXPECT_LT(water->z, -50.0f - NavBuildSettings{}.agent_radius + 1.0f) << "south of the island";
  EXPECT_GT(water->z, -50.0f - NavBuildSettings{}.agent_radius - 4.0f) << "and no farther";
  EXPECT_NEAR(water->x, 0.0f, 4.0f);
  EXPECT_FALSE(mesh->NearestPoint({2000, 0, 2000}).has_value());
}

INSTANTIATE_TEST_SUITE_P(PathFinders, NavMeshEdges, ::testing::ValuesIn(testsupport::kPathFinders),
                         [](const auto& info) { return testsupport::PathFinderName(info.param); });

TEST(GridNavMesh, ASeaOfMoreCellsThanItsGridHoldsIsRefused) {
  Log log;
  NavGeometry geometry = SeaWithIsland();
  geometry.area_min = {-50000, 0, -50000};
  geometry.area_max = {50000, 0, 50000};
  EXPECT_EQ(BuildGridNavMesh(geometry, {}, log), nullptr);
  EXPECT_TRUE(log.Contains("the sea has too many cells for its grid"));
}

}  // namespace
}  // namespace bs
