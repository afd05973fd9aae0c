/*
 * Places a shared triangle mesh in the world and bounds it by its transformed local box.
 */
#include "engine/physics/mesh_collider.h"

namespace bs {

void MeshCollider::BuildShape(const Transform& transform, physics::WorldShape& shape) const {
  shape.mesh = mesh_.get();
  shape.mesh_pose = physics::PoseOf(transform);
  shape.empty = mesh_ == nullptr || mesh_->triangleCount() == 0 || shape.mesh_pose.HasZeroScale();
  if (shape.empty) {
    // Returning here keeps a null mesh from being read below.
    shape.bounds = {shape.mesh_pose.position, shape.mesh_pose.position};
    return;
  }
  const physics::Aabb& local = mesh_->bounds();
  Vec3 first = shape.mesh_pose.TransformPoint(local.min);
  shape.bounds = {first, first};
  // The bits of i pick the corner: 5 takes max x, min y, max z. Corner 0 seeded the box.
  for (int i = 1; i < 8; ++i) {
    Vec3 corner{i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                i & 4 ? local.max.z : local.min.z};
    shape.bounds.Grow(shape.mesh_pose.TransformPoint(corner));
  }
  physics::FinishBounds(shape);
}

}  // namespace bs
