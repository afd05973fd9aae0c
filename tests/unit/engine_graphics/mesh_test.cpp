/*
 * Checks that generated and combined meshes keep a consistent geometry, and that renderers take
 * their bounds and materials from what they share. ExpectFacesOutward is the common geometric
 * check, run on the stock solids and again on a box that Append has stretched and turned. The
 * later tests put ships into a World, where a renderer finds its mesh through the filter on the
 * same object, and then change a shared material to see who notices.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/core/world.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"

namespace bs {
namespace {

// Every triangle of a closed convex solid around the origin faces away from it, and so do its
// vertex normals: what the renderer's back-face culling and lighting rely on.
void ExpectFacesOutward(const Mesh& mesh, const char* what) {
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  // A failed ASSERT leaves this helper but not the calling test. The size checks come first
  // because the loop indexes the normals with vertex indices.
  ASSERT_EQ(mesh.normals().size(), v.size()) << what;
  ASSERT_EQ(mesh.uv().size(), v.size()) << what;
  ASSERT_EQ(mesh.colors().size(), v.size()) << what;
  for (std::size_t i = 0; i < t.size(); i += 3) {
    Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    // The cross product points to the side the winding order faces, and its length is twice the
    // triangle's area, so one vector serves both the area check and the direction checks.
    Vec3 face = Vec3::Cross(b - a, c - a);
    EXPECT_GT(face.magnitude(), 1e-6f) << what << " triangle " << i / 3 << " has no area";
    Vec3 centroid = (a + b + c) / 3.0f;
    // Holds because the origin lies inside a convex solid: the way from there to a face has a
    // positive share along the outward normal. A solid placed off the origin could fail here with
    // correct winding.
    EXPECT_GT(Vec3::Dot(face, centroid), 0.0f) << what << " triangle " << i / 3;
    for (int k = 0; k < 3; ++k) {
      EXPECT_GT(Vec3::Dot(mesh.normals()[t[i + k]], face), 0.0f) << what << " normal " << i / 3;
    }
  }
}

TEST(MeshTest, ShapesFaceOutwardWithFullAttributes) {
  ExpectFacesOutward(*MeshShapes::Box({2, 4, 6}), "box");
  ExpectFacesOutward(*MeshShapes::Sphere(3.0f, 12, 6), "sphere");
  ExpectFacesOutward(*MeshShapes::Cylinder(1.0f, 0.5f, 4.0f, 10), "cylinder");
  // The zero radius shrinks one end to a point. The area check then demands that no collapsed
  // triangles are left there.
  ExpectFacesOutward(*MeshShapes::Cylinder(1.0f, 0.0f, 2.0f, 8), "cone");
}

TEST(MeshTest, ShapesHaveTheirSizes) {
  struct Case {
    const char* what;
    MeshHandle mesh;
    Vec3 size;
    int vertices;
    int triangles;
  };
  // Counts are written as sums to show their parts. A sphere of 8 by 4 has (8 + 1) * (4 + 1) = 45
  // vertices, and its two pole rows give up one triangle per segment, 64 - 16 = 48. A cylinder of
  // 4 segments has 2 * 5 = 10 side vertices and 6 for each cap.
  const Case cases[] = {
      {"box", MeshShapes::Box({2, 4, 6}), {2, 4, 6}, 24, 12},
      {"sphere", MeshShapes::Sphere(3.0f, 8, 4), {6, 6, 6}, 9 * 5, 8 * 4 * 2 - 2 * 8},
      {"cylinder", MeshShapes::Cylinder(1.0f, 1.0f, 5.0f, 4), {2, 5, 2}, 10 + 2 * 6, 8 + 2 * 4},
      {"plane grid", MeshShapes::PlaneGrid(10, 20, 5, 4), {10, 0, 20}, 6 * 5, 2 * 5 * 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.mesh->bounds().size(), c.size) << c.what;
    EXPECT_EQ(c.mesh->bounds().center, Vec3::zero()) << c.what;
    EXPECT_EQ(c.mesh->vertexCount(), c.vertices) << c.what;
    EXPECT_EQ(c.mesh->triangleCount(), c.triangles) << c.what;
  }
  // The count 4 * 3 matches (3 + 1) * (2 + 1), so a request for 1 by 1 is built as 3 segments by 2
  // rings.
  EXPECT_EQ(MeshShapes::Sphere(1.0f, 1, 1)->vertexCount(), 4 * 3) << "too few segments are raised";
  // The handle is kept in a variable because the reference below needs an owner that lives to the
  // end of the test.
  MeshHandle grid_handle = MeshShapes::PlaneGrid(10, 20, 5, 4);
  const Mesh& grid = *grid_handle;
  for (Vec3 n : grid.normals()) EXPECT_EQ(n, Vec3::up());
  // ExpectFacesOutward cannot judge a flat grid through the origin, where face and centroid are
  // perpendicular and their dot product is zero, so the sign of y is checked instead.
  for (std::size_t i = 0; i < grid.triangles().size(); i += 3) {
    Vec3 a = grid.vertices()[grid.triangles()[i]];
    Vec3 b = grid.vertices()[grid.triangles()[i + 1]];
    Vec3 c = grid.vertices()[grid.triangles()[i + 2]];
    EXPECT_GT(Vec3::Cross(b - a, c - a).y, 0.0f) << "the sea grid faces the sky";
  }
}

TEST(MeshTest, CombinedPartsMakeOneHull) {
  Mesh hull("Hull");
  hull.Append(*MeshShapes::Box({2, 1, 6}));
  // The cylinder is 4 high and centred on its origin, so lifting it by 2.5 makes it span 0.5 to
  // 4.5 and stand exactly on the box's top.
  hull.Append(*MeshShapes::Cylinder(0.1f, 0.1f, 4.0f, 6),
              Matrix4::TRS({0, 2.5f, 0}, Quat::Identity(), Vec3::one()));
  EXPECT_EQ(hull.vertexCount(), 24 + 14 + 2 * 8);
  EXPECT_EQ(hull.bounds().min(), (Vec3{-1, -0.5f, -3}));
  EXPECT_EQ(hull.bounds().max(), (Vec3{1, 4.5f, 3}));
  EXPECT_EQ(hull.normals().size(), hull.vertices().size());

  Mesh turned;
  // Scale is applied before rotation: the z side grows from 2 to 6, then the quarter turn lays it
  // along x. The other order would give a size of 2, 2, 6.
  turned.Append(*MeshShapes::Box({2, 2, 2}),
                Matrix4::TRS({}, Quat::Euler(0, 90, 0), Vec3{1, 1, 3}));
  EXPECT_EQ(turned.bounds().size(), (Vec3{6, 2, 2}));
  ExpectFacesOutward(turned, "stretched and turned box");
}

TEST(MeshTest, InconsistentArraysAreRefused) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  // With three vertices, index 3 names nothing; the next list is refused because two indices make
  // no whole triangle.
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}));
  EXPECT_FALSE(mesh.SetNormals({Vec3::up()}));
  EXPECT_FALSE(mesh.SetUv({{0, 0}, {1, 1}}));
  std::uint64_t before = mesh.version();
  mesh.RecalculateNormals();
  EXPECT_GT(mesh.version(), before);
  // The edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1), which is back.
  EXPECT_EQ(mesh.normals()[0], Vec3::back());
  // Two vertices are left while the old triangle still names index 2, so the triangles and the
  // three old normals must both go.
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}});
  EXPECT_EQ(mesh.triangleCount(), 0) << "triangles naming dropped vertices go with them";
  EXPECT_TRUE(mesh.normals().empty());
}

TEST(MeshTest, ShipsShareOneMeshAndEachPlacesItsBounds) {
  World world;
  MeshHandle hull = MeshShapes::Box({2, 2, 8});
  std::vector<MeshRenderer*> renderers;
  for (int i = 0; i < 3; ++i) {
    GameObject* ship = world.CreateObject("Ship");
    ship->AddComponent<MeshFilter>(hull);
    renderers.push_back(ship->AddComponent<MeshRenderer>());
    ship->transform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
  }
  // One owner is the local handle and three are the filters. A renderer that held its own share,
  // or a filter that copied the mesh, would change the count.
  EXPECT_EQ(hull.use_count(), 4);
  EXPECT_EQ(renderers[2]->mesh(), hull.get());
  EXPECT_EQ(renderers[2]->bounds().center, (Vec3{20, 0, 0}));
  // Bounds are in world space: the quarter turn brings the hull's length of 8 from z to x.
  renderers[1]->transform().SetEulerAngles({0, 90, 0});
  EXPECT_EQ(renderers[1]->bounds().size(), (Vec3{8, 2, 2}));

  // Without a filter there is no mesh to find, and the renderer must answer with null and empty
  // bounds.
  GameObject* bare = world.CreateObject("Bare");
  auto* nothing = bare->AddComponent<MeshRenderer>();
  EXPECT_EQ(nothing->mesh(), nullptr);
  EXPECT_EQ(nothing->bounds().size(), Vec3::zero());
}

TEST(MeshTest, OwnMaterialLeavesTheSharedOneAlone) {
  World world;
  auto shared = std::make_shared<Material>("Standard", Color::red());
  shared->SetMainTextureScale({1.0f / 6.0f, 1.0f / 6.0f});
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  auto* ra = a->AddComponent<MeshRenderer>();
  auto* rb = b->AddComponent<MeshRenderer>();
  ra->SetSharedMaterial(shared);
  rb->SetSharedMaterial(shared);

  // Changed after both renderers were given the material, so seeing it through rb shows that they
  // refer to the same object.
  shared->SetMainTextureOffset({0.5f, 1.0f});
  EXPECT_EQ(rb->sharedMaterial()->mainTextureOffset(), (Vec2{0.5f, 1.0f}));

  // The first material() call gives ra its own copy, and sharedMaterial() returns that copy from
  // then on. Settings made before the call, such as the texture scale, come along.
  ra->material().SetColor(Color::blue());
  EXPECT_EQ(shared->color(), Color::red());
  EXPECT_EQ(ra->sharedMaterial()->color(), Color::blue());
  EXPECT_EQ(ra->sharedMaterial()->mainTextureScale(), shared->mainTextureScale());
  EXPECT_NE(ra->sharedMaterial(), shared);
  // Further material() calls must return the same copy, or the float set here would be lost by the
  // next line. The shared material lacks the value and so yields the given fallback of -1.
  ra->material().SetFloat("WaveHeight", 0.5f);
  EXPECT_FLOAT_EQ(ra->material().GetFloat("WaveHeight"), 0.5f);
  EXPECT_FLOAT_EQ(shared->GetFloat("WaveHeight", -1.0f), -1.0f);
}

}  // namespace
}  // namespace bs
