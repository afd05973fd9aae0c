/*
 * Turns the object's pose into a world half-space; a normal of zero length marks the shape empty
 * before its bounds are finished.
 */
#include "engine/physics/plane_collider.h"

namespace bs {

void PlaneCollider::BuildShape(const Transform& transform, physics::WorldShape& shape) const {
  physics::WorldPose pose = physics::PoseOf(transform);
  shape.plane.point = pose.position;
  shape.plane.normal = (pose.rotation * Vec3::up()).normalized();
  shape.empty = shape.plane.normal.sqrMagnitude() == 0.0f;
  physics::FinishBounds(shape);
}

}  // namespace bs
