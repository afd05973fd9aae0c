/*
 * Turns a center and size into an oriented world box whose axes follow the object's rotation.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace bs {

void BoxCollider::BuildShape(const Transform& transform, physics::WorldShape& shape) const {
  physics::WorldPose pose = physics::PoseOf(transform);
  physics::OrientedBox& box = shape.box;
  box.center = physics::PointOf(transform, center_);
  box.axis[0] = pose.rotation * Vec3::right();
  box.axis[1] = pose.rotation * Vec3::up();
  box.axis[2] = pose.rotation * Vec3::forward();
  // A mirrored scale still gives a positive half extent: size 2 at scale -3 gives 3.
  box.half[0] = std::fabs(size_.x * pose.scale.x) * 0.5f;
  box.half[1] = std::fabs(size_.y * pose.scale.y) * 0.5f;
  box.half[2] = std::fabs(size_.z * pose.scale.z) * 0.5f;
  physics::FinishBounds(shape);
}

}  // namespace bs
