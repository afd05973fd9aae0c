/*
 * Turns a world's solid colliders into one list of world-space triangles beside a flat sea
 * rectangle, the input that a navigation mesh is baked from. CollectNavGeometry filters the
 * colliders of the PhysicsWorld and hands each shape by its kind to a helper: boxes and spheres
 * are built from quads, meshes are copied triangle by triangle. The helpers all end in
 * AddTriangle, which writes the vertex and index lists. Obstacles beyond the rectangle are kept,
 * so a reader of the triangles must clip them to it.
 */
#include "engine/navigation/nav_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/triangle_mesh.h"

namespace bs {
namespace {

// The corners of a box by bit: bit k set is the + side of axis k.
constexpr int kBoxFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
// A sphere as rings of this many segments; fine enough for a rock, which a grid cell coarsens
// anyway.
constexpr int kSphereSegments = 12;
// Bands from pole to pole, 30 degrees each; with 12 segments and two triangles a quad, a sphere
// becomes 144 triangles.
constexpr int kSphereRings = 6;

// Splits along the diagonal a-c, so the corners must come in order around the quad; crossed ones
// would leave part of it uncovered.
void AddQuad(NavGeometry& geometry, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  geometry.AddTriangle(a, b, c);
  geometry.AddTriangle(a, c, d);
}

void AddBox(NavGeometry& geometry, const physics::OrientedBox& box) {
  for (const auto& face : kBoxFaces) {
    AddQuad(geometry, box.Corner(face[0]), box.Corner(face[1]), box.Corner(face[2]),
            box.Corner(face[3]));
  }
}

// Ring 0 is the top pole, ring 3 the equator, ring 6 the bottom pole; segment 12 comes round to
// segment 0 and closes the ring.
Vec3 SpherePoint(const physics::Sphere& sphere, int ring, int segment) {
  const float polar = Mathf::kPI * static_cast<float>(ring) / kSphereRings;
  const float around = 2.0f * Mathf::kPI * static_cast<float>(segment) / kSphereSegments;
  return sphere.center + Vec3{std::sin(polar) * std::cos(around), std::cos(polar),
                              std::sin(polar) * std::sin(around)} *
                             sphere.radius;
}

void AddSphere(NavGeometry& geometry, const physics::Sphere& sphere) {
  for (int ring = 0; ring < kSphereRings; ++ring) {
    for (int segment = 0; segment < kSphereSegments; ++segment) {
      // At a pole one side of the quad shrinks to a point, so one of its two triangles is flat
      // there.
      AddQuad(geometry, SpherePoint(sphere, ring, segment), SpherePoint(sphere, ring, segment + 1),
              SpherePoint(sphere, ring + 1, segment + 1), SpherePoint(sphere, ring + 1, segment));
    }
  }
}

void AddMesh(NavGeometry& geometry, const physics::WorldShape& shape) {
  for (int i = 0; i < shape.mesh->triangleCount(); ++i) {
    const physics::Triangle t = shape.mesh->GetTriangle(i);
    geometry.AddTriangle(shape.mesh_pose.TransformPoint(t.a), shape.mesh_pose.TransformPoint(t.b),
                         shape.mesh_pose.TransformPoint(t.c));
  }
}

}  // namespace

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
  for (Vec3 p : {a, b, c}) {
    // The index is taken before its vertex is pushed. Corners are not shared between triangles:
    // the third triangle gets 6, 7 and 8.
    obstacle_triangles.push_back(static_cast<int>(obstacle_vertices.size()));
    obstacle_vertices.push_back(p);
  }
}

NavGeometry CollectNavGeometry(const World& world, Vec3 area_min, Vec3 area_max, float sea_height,
                               LayerMask obstacle_layers) {
  NavGeometry geometry;
  // Sorted per axis, so the caller may give any two opposite corners.
  geometry.area_min = {std::min(area_min.x, area_max.x), sea_height,
                       std::min(area_min.z, area_max.z)};
  geometry.area_max = {std::max(area_min.x, area_max.x), sea_height,
                       std::max(area_min.z, area_max.z)};
  const PhysicsWorld* physics = world.FindSystem<PhysicsWorld>();
  // Without physics the rectangle is returned with no obstacles, as open water throughout.
  if (physics == nullptr) return geometry;
  for (const Collider* collider : physics->colliders()) {
    if (collider->isTrigger() || !collider->enabled() ||
        !collider->gameObject().activeInHierarchy() ||
        (LayerBit(collider->layer()) & obstacle_layers) == 0) {
      continue;
    }
    const physics::WorldShape& shape = collider->worldShape();
    if (shape.empty) continue;
    switch (shape.kind) {
      case physics::ShapeKind::kBox:
        AddBox(geometry, shape.box);
        break;
      case physics::ShapeKind::kSphere:
        AddSphere(geometry, shape.sphere);
        break;
      case physics::ShapeKind::kMesh:
        AddMesh(geometry, shape);
        break;
      case physics::ShapeKind::kPlane:
        break;
    }
  }
  return geometry;
}

}  // namespace bs
