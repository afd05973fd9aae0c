/*
 * Builds the world sphere, scaling the radius by the largest absolute scale: 0.5 at scale (1, -3,
 * 2) becomes 1.5, so mirroring never makes it negative.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace bs {

void SphereCollider::BuildShape(const Transform& transform, physics::WorldShape& shape) const {
  physics::WorldPose pose = physics::PoseOf(transform);
  float scale = std::fmax(std::fabs(pose.scale.x),
                          std::fmax(std::fabs(pose.scale.y), std::fabs(pose.scale.z)));
  shape.sphere.center = physics::PointOf(transform, center_);
  shape.sphere.radius = std::fabs(radius_) * scale;
  physics::FinishBounds(shape);
}

}  // namespace bs
