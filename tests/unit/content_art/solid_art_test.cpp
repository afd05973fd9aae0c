/*
 * Checks the built rocks and islands, and the small marker meshes. Each solid is made from a seed,
 * a radius and a height, and yields a mesh to draw and a shape to collide with. The parameterized
 * tests run on both kinds and check the mesh, cast rays at the shape, compare seeds and attach the
 * solid to an object in a world. The marker tests check size, direction and flatness.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/art/art_material.h"
#include "content/art/marker_art.h"
#include "content/art/solid_art.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/shape_geometry.h"
#include "tests/unit/content_art/mesh_checks.h"

namespace bs {
namespace {

struct SolidCase {
  const char* what;
  // Both builders share this signature and are called with seed, radius and height in that order.
  art::SolidArt (*build)(std::uint32_t, float, float);
  float radius;
  float height;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes, so
// it must stay in the same namespace as SolidCase.
void PrintTo(const SolidCase& c, std::ostream* os) {
  *os << c.what;
}

class SolidArtTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidArtTest, IsAClosedSolidThatStandsOutOfTheSea) {
  const SolidCase& c = GetParam();
  for (std::uint32_t seed : {1u, 7u, 12345u}) {
    art::SolidArt solid = c.build(seed, c.radius, c.height);
    art_checks::ExpectValidMesh(*solid.mesh, c.what);
    EXPECT_GT(art_checks::ClosedVolume(*solid.mesh, c.what), 0.0f) << c.what;
    EXPECT_LE(solid.mesh->triangleCount(), 600) << c.what;
    EXPECT_LT(solid.mesh->bounds().min().y, 0.0f) << c.what << " reaches under the water";
    // The peak may miss the asked height by a tenth: a rock of height 9 must end between 8.1 and
    // 9.9.
    EXPECT_NEAR(solid.mesh->bounds().max().y, c.height, 0.1f * c.height) << c.what;
  }
}

TEST_P(SolidArtTest, CollisionShapeIsTheDrawnSurface) {
  const SolidCase& c = GetParam();
  art::SolidArt solid = c.build(3, c.radius, c.height);
  ASSERT_NE(solid.shape, nullptr);
  EXPECT_EQ(solid.shape->triangleCount(), solid.mesh->triangleCount());
  // A ball dropped on the middle lands near the top; one at the waterline meets the side.
  physics::RayHitInfo hit{};
  ASSERT_TRUE(
      solid.shape->Raycast({0.0f, 2.0f * c.height, 0.0f}, Vec3::down(), 4.0f * c.height, hit));
  // Start height minus distance is the height of the hit. For the rock the ray starts at 18, so a
  // distance under 12.6 means a hit above 5.4.
  EXPECT_GT(2.0f * c.height - hit.distance, 0.6f * c.height) << c.what;
  ASSERT_TRUE(
      solid.shape->Raycast({3.0f * c.radius, 0.1f, 0.0f}, Vec3::left(), 6.0f * c.radius, hit));
  // The ray starts at three radii and runs towards the middle, so this puts the hit within two
  // radii: x below 12 for the rock.
  EXPECT_GT(hit.distance, 1.0f * c.radius) << c.what;
}

TEST_P(SolidArtTest, SameSeedSameShapeOtherSeedOtherShape) {
  const SolidCase& c = GetParam();
  EXPECT_EQ(c.build(42, c.radius, c.height).mesh->vertices(),
            c.build(42, c.radius, c.height).mesh->vertices());
  // Neighbouring seeds must already give different shapes.
  EXPECT_NE(c.build(42, c.radius, c.height).mesh->vertices(),
            c.build(43, c.radius, c.height).mesh->vertices());
}

TEST_P(SolidArtTest, AttachedSolidIsDrawnAndMetByBalls) {
  const SolidCase& c = GetParam();
  World world;
  GameObject* object = world.CreateObject(c.what);
  art::SolidArt solid = c.build(5, c.radius, c.height);
  MeshCollider* collider = art::AttachSolidArt(world, *object, solid);
  ASSERT_NE(collider, nullptr);
  // The collider takes the solid's own shape object, so what balls meet matches what is drawn.
  EXPECT_EQ(collider->mesh(), solid.shape);
  EXPECT_EQ(object->GetComponent<MeshFilter>()->sharedMesh(), solid.mesh);
  ASSERT_NE(object->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(object->GetComponent<MeshRenderer>()->sharedMaterial(),
            art::VertexColorMaterial(world));
}

// Runs each TEST_P above once per entry; a new kind of solid needs only another line here.
INSTANTIATE_TEST_SUITE_P(Solids, SolidArtTest,
                         ::testing::Values(SolidCase{"rock", &art::BuildRock, 6.0f, 9.0f},
                                           SolidCase{"island", &art::BuildIsland, 60.0f, 18.0f}));

TEST(MarkerArt, CannonballIsAClosedRoundShot) {
  MeshHandle ball = art::CannonballMesh(0.25f);
  art_checks::ExpectValidMesh(*ball, "cannonball");
  EXPECT_GT(art_checks::ClosedVolume(*ball, "cannonball"), 0.0f);
  EXPECT_NEAR(ball->bounds().size().x, 0.5f, 1e-3f);
  EXPECT_LE(ball->triangleCount(), 120);
}

TEST(MarkerArt, HarpoonPointsForwardFromItsTail) {
  MeshHandle harpoon = art::HarpoonMesh(1.6f);
  art_checks::ExpectValidMesh(*harpoon, "harpoon");
  // The origin lies at the tail, so the whole length extends along positive z.
  EXPECT_NEAR(harpoon->bounds().min().z, 0.0f, 1e-3f);
  EXPECT_NEAR(harpoon->bounds().max().z, 1.6f, 1e-3f);
}

TEST(MarkerArt, MarkersLieFlatJustAboveTheWater) {
  for (auto [what, mesh] :
       {std::pair{"heading", art::HeadingMarkerMesh()}, std::pair{"hit", art::HitMarkerMesh()}}) {
    art_checks::ExpectValidMesh(*mesh, what);
    EXPECT_GT(mesh->bounds().min().y, 0.0f) << what;
    EXPECT_LT(mesh->bounds().size().y, 1e-4f) << what;
    EXPECT_NEAR(std::max(mesh->bounds().size().x, mesh->bounds().size().z), 1.0f, 1e-3f) << what;
    for (Vec3 n : mesh->normals()) EXPECT_GT(n.y, 0.99f) << what << " faces the sky";
  }
  // The marker is 1 across at its widest, so reaching 0.49 forward puts its tip about half its
  // size ahead of the origin.
  EXPECT_GT(art::HeadingMarkerMesh()->bounds().max().z, 0.49f) << "points forward";
}

}  // namespace
}  // namespace bs
