/*
 * Answers ray and overlap queries on placed shapes by picking the exact test for their kinds.
 * ContactShapes gives the margin to one side, then ContactGrown compares bounding boxes before
 * choosing a test, while RayShape tries the reach ball first. Both rely on bounds and reach, so
 * FinishBounds has to run once the geometry is set and again after it changes. A mesh keeps its
 * triangles in its own space, and mesh_pose carries queries in and results out.
 */
#include "engine/physics/world_shape.h"

#include <cmath>

#include "engine/physics/triangle_mesh.h"

namespace bs::physics {
namespace {

// Works on a copy, so the stored shape keeps its size. Only the geometry and bounds grow; reach
// stays as it was, which makes the result fit for contact tests but not for RayMayReach. For a
// mesh the bounds alone change.
WorldShape Grown(const WorldShape& shape, float margin) {
  WorldShape grown = shape;
  if (margin == 0.0f) return grown;
  switch (shape.kind) {
    case ShapeKind::kBox:
      for (float& h : grown.box.half) h += margin;
      break;
    case ShapeKind::kSphere:
      grown.sphere.radius += margin;
      break;
    case ShapeKind::kPlane:
      // Moving the surface along its normal thickens the solid side by the margin.
      grown.plane.point += grown.plane.normal * margin;
      break;
    case ShapeKind::kMesh:
      break;
  }
  grown.bounds = Inflated(shape.bounds, margin);
  return grown;
}

// The box, in the mesh's own space, around a world box.
Aabb ToMeshSpace(const Aabb& world, const WorldPose& pose) {
  Vec3 first = pose.InverseTransformPoint(world.min);
  Aabb local{first, first};
  // The bits of i pick the corner: 5 is binary 101, so it takes max x, min y and max z. Corner 0
  // already seeded the box. All eight are needed because rotation can make a different corner the
  // extreme on each axis.
  for (int i = 1; i < 8; ++i) {
    Vec3 corner{i & 1 ? world.max.x : world.min.x, i & 2 ? world.max.y : world.min.y,
                i & 4 ? world.max.z : world.min.z};
    local.Grow(pose.InverseTransformPoint(corner));
  }
  return local;
}

// Box or sphere against the triangles of a mesh: the deepest contact of all.
bool ContactWithMesh(const WorldShape& a, const WorldShape& mesh, ContactInfo& contact) {
  if (mesh.empty || mesh.mesh == nullptr) return false;
  bool found = false;
  Aabb region = ToMeshSpace(a.bounds, mesh.mesh_pose);
  mesh.mesh->ForEachTriangleIn(region, [&](int index) {
    Triangle local = mesh.mesh->GetTriangle(index);
    Triangle world{mesh.mesh_pose.TransformPoint(local.a), mesh.mesh_pose.TransformPoint(local.b),
                   mesh.mesh_pose.TransformPoint(local.c)};
    ContactInfo candidate;
    bool touching = a.kind == ShapeKind::kBox ? ContactBoxTriangle(a.box, world, candidate)
                                              : ContactSphereTriangle(a.sphere, world, candidate);
    // The found flag comes first because contact may still hold the caller's old values. On equal
    // depth the earlier triangle stays.
    if (touching && (!found || candidate.depth > contact.depth)) {
      contact = candidate;
      found = true;
    }
    return true;
  });
  return found;
}

// The contact is always expressed for a, so a pair tested in swapped order has its result flipped
// back. The contact is meaningful only when this returns true.
bool ContactGrown(const WorldShape& a, const WorldShape& b, ContactInfo& contact) {
  if (!a.bounds.Overlaps(b.bounds)) return false;
  switch (a.kind) {
    case ShapeKind::kSphere:
      switch (b.kind) {
        case ShapeKind::kSphere:
          return ContactSphereSphere(a.sphere, b.sphere, contact);
        case ShapeKind::kBox:
          return ContactSphereBox(a.sphere, b.box, contact);
        case ShapeKind::kPlane:
          return ContactSphereHalfSpace(a.sphere, b.plane, contact);
        case ShapeKind::kMesh:
          return ContactWithMesh(a, b, contact);
      }
      break;
    case ShapeKind::kBox:
      switch (b.kind) {
        case ShapeKind::kSphere:
          if (!ContactSphereBox(b.sphere, a.box, contact)) return false;
          contact = Flipped(contact);
          return true;
        case ShapeKind::kBox:
          return ContactBoxBox(a.box, b.box, contact);
        case ShapeKind::kPlane:
          return ContactBoxHalfSpace(a.box, b.plane, contact);
        case ShapeKind::kMesh:
          return ContactWithMesh(a, b, contact);
      }
      break;
    case ShapeKind::kPlane:
    case ShapeKind::kMesh:
      // With these pairs refused, b is a box or a sphere, so the swapped call below lands in one
      // of the cases above and recurses just once.
      if (b.kind == ShapeKind::kPlane || b.kind == ShapeKind::kMesh) return false;
      if (!ContactGrown(b, a, contact)) return false;
      contact = Flipped(contact);
      return true;
  }
  return false;
}

}  // namespace

Aabb Inflated(const Aabb& box, float margin) {
  Vec3 m{margin, margin, margin};
  return {box.min - m, box.max + m};
}

// Boxes, spheres and planes get their bounds here, but a mesh must arrive with bounds already
// filled in, since its reach is computed from them.
void FinishBounds(WorldShape& shape) {
  switch (shape.kind) {
    case ShapeKind::kBox:
      shape.bounds = shape.box.Bounds();
      // The ball reaches the corners: half extents 1, 2 and 2 give a radius of 3.
      shape.reach = {shape.box.center,
                     Vec3{shape.box.half[0], shape.box.half[1], shape.box.half[2]}.magnitude()};
      break;
    case ShapeKind::kSphere: {
      Vec3 r{shape.sphere.radius, shape.sphere.radius, shape.sphere.radius};
      shape.bounds = {shape.sphere.center - r, shape.sphere.center + r};
      shape.reach = shape.sphere;
      break;
    }
    case ShapeKind::kPlane:
      // A plane has no finite box; infinite bounds leave the decision to the exact test.
      shape.bounds = {Vec3{-Mathf::kInfinity, -Mathf::kInfinity, -Mathf::kInfinity},
                      Vec3{Mathf::kInfinity, Mathf::kInfinity, Mathf::kInfinity}};
      break;
    case ShapeKind::kMesh:
      shape.reach = {(shape.bounds.min + shape.bounds.max) * 0.5f,
                     (shape.bounds.max - shape.bounds.min).magnitude() * 0.5f};
      break;
  }
}

bool RayShape(const WorldShape& shape, Vec3 origin, Vec3 direction, float max_distance,
              RayHitInfo& hit) {
  if (!RayMayReach(shape, origin, direction, max_distance)) return false;
  switch (shape.kind) {
    case ShapeKind::kBox:
      return RayBox(origin, direction, max_distance, shape.box, hit);
    case ShapeKind::kSphere:
      return RaySphere(origin, direction, max_distance, shape.sphere, hit);
    case ShapeKind::kPlane:
      return RayHalfSpace(origin, direction, max_distance, shape.plane, hit);
    case ShapeKind::kMesh: {
      if (shape.mesh == nullptr) return false;
      // In the mesh's own space the ray keeps its parameter, so distances stay in world metres.
      Vec3 local_origin = shape.mesh_pose.InverseTransformPoint(origin);
      // The direction is deliberately not normalized. At scale 2, a world direction (1,0,0)
      // becomes (0.5,0,0), so distance 4 covers 2 local units, which is 4 in the world.
      Vec3 local_direction = shape.mesh_pose.InverseTransformVector(direction);
      if (!shape.mesh->Raycast(local_origin, local_direction, max_distance, hit)) return false;
      // The distance needs no conversion, but the normal comes back in mesh space.
      hit.normal = shape.mesh_pose.TransformNormal(hit.normal);
      return true;
    }
  }
  return false;
}

bool ContactShapes(const WorldShape& a, const WorldShape& b, float margin, ContactInfo& contact) {
  if (a.empty || b.empty) return false;
  if (margin == 0.0f) return ContactGrown(a, b, contact);
  // Grow whichever side can be grown: a mesh keeps its triangles and lends the margin to the other.
  if (a.kind != ShapeKind::kMesh) return ContactGrown(Grown(a, margin), b, contact);
  // Growing b closes the same gap: shapes 0.03 apart with a margin of 0.05 overlap by 0.02
  // whichever side grew.
  return ContactGrown(a, Grown(b, margin), contact);
}

}  // namespace bs::physics
