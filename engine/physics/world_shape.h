#pragma once

#include <algorithm>
#include <cmath>

#include "engine/physics/shape_geometry.h"
#include "engine/physics/world_pose.h"

namespace bs {
class TriangleMesh;
}

namespace bs::physics {

enum class ShapeKind { kBox, kSphere, kPlane, kMesh };

// Metres, and a share of the largest coordinate: far beyond float rounding either way.
inline constexpr float kSegmentBoundsSlack = 1e-3f;
inline constexpr float kSegmentBoundsRelativeSlack = 1e-4f;

// A collider's shape placed in the world, rebuilt only when its object (or a parent) moves.
// Only the member for its kind is meaningful; `empty` marks a shape nothing can touch (a mesh
// without triangles or squashed to zero scale).
struct WorldShape {
  ShapeKind kind = ShapeKind::kBox;
  OrientedBox box{};
  Sphere sphere{};
  HalfSpace plane{};
  const TriangleMesh* mesh = nullptr;
  WorldPose mesh_pose;
  Aabb bounds{};
  // A ball around the whole shape (not used by planes): most rays miss it, and that is cheap to
  // tell.
  Sphere reach{};
  bool empty = false;
};

// Sets bounds and reach of a box, sphere or mesh shape from its placed geometry.
void FinishBounds(WorldShape& shape);

// False when the ray passes clear of the shape's reach (or the shape is empty): the quick test
// that spares most colliders the exact one.
inline bool RayMayReach(const WorldShape& shape, Vec3 origin, Vec3 direction, float max_distance) {
  if (shape.empty) return false;
  if (shape.kind == ShapeKind::kPlane) return true;
  Vec3 to_center = shape.reach.center - origin;
  // Clamped by min and max, which the compiler may make branch-free: whether a ray passes
  // behind or beyond a shape is a coin toss.
  float along = std::min(std::max(Vec3::Dot(to_center, direction), 0.0f), max_distance);
  Vec3 gap = to_center - direction * along;
  return gap.sqrMagnitude() <= shape.reach.radius * shape.reach.radius;
}

// The box around the segment from a to b, grown by a little more than the rounding of either
// end or of a shape's bounds, so that it never leaves out a shape the segment touches.
inline Aabb SegmentBounds(Vec3 a, Vec3 b) {
  Aabb box{Vec3::Min(a, b), Vec3::Max(a, b)};
  float size = std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.min.z),
                         std::fabs(box.max.x), std::fabs(box.max.y), std::fabs(box.max.z)});
  float slack = kSegmentBoundsSlack + size * kSegmentBoundsRelativeSlack;
  Vec3 grow{slack, slack, slack};
  return {box.min - grow, box.max + grow};
}

// Nearest point where the ray meets the shape, up to max_distance along the unit direction.
bool RayShape(const WorldShape& shape, Vec3 origin, Vec3 direction, float max_distance,
              RayHitInfo& hit);

// Whether two shapes overlap, with the first grown by margin on every side; the contact pushes
// the first out of the second. A plane never meets another plane or a mesh, and two meshes never
// meet: neither moves.
bool ContactShapes(const WorldShape& a, const WorldShape& b, float margin, ContactInfo& contact);

// The box around the shape grown by margin.
Aabb Inflated(const Aabb& box, float margin);

}  // namespace bs::physics
