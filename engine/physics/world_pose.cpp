/*
 * Converts points, vectors and normals between an object's space and the world, and folds a chain
 * of parents into one pose. PoseOf and PointOf climb from the transform to the root, applying
 * scale, then rotation, then position at each level. PoseStamp records the same chain with its
 * versions for a later comparison.
 */
#include "engine/physics/world_pose.h"

namespace bs::physics {
namespace {

// A zero scale yields 0 instead of infinity, so a flattened axis maps back to 0.
float SafeInverse(float f) {
  return f == 0.0f ? 0.0f : 1.0f / f;
}

}  // namespace

Vec3 WorldPose::InverseTransformPoint(Vec3 world) const {
  return InverseTransformVector(world - position);
}

Vec3 WorldPose::InverseTransformVector(Vec3 world) const {
  Vec3 unrotated = Quat::Inverse(rotation) * world;
  return {unrotated.x * SafeInverse(scale.x), unrotated.y * SafeInverse(scale.y),
          unrotated.z * SafeInverse(scale.z)};
}

Vec3 WorldPose::TransformNormal(Vec3 local) const {
  // Normals divide by scale to stay perpendicular to a stretched surface: scale (2,1,1) turns
  // (1,1,0) into (0.5,1,0) before rotation.
  Vec3 n{local.x * SafeInverse(scale.x), local.y * SafeInverse(scale.y),
         local.z * SafeInverse(scale.z)};
  return (rotation * n).normalized();
}

WorldPose PoseOf(const Transform& transform) {
  WorldPose pose{transform.localPosition(), transform.localRotation(), transform.localScale()};
  for (const Transform* t = transform.parent(); t != nullptr; t = t->parent()) {
    pose.position =
        t->localPosition() + t->localRotation() * Vec3::Scale(t->localScale(), pose.position);
    pose.rotation = t->localRotation() * pose.rotation;
    // Scales multiply axis by axis, without regard to rotations between levels.
    pose.scale = Vec3::Scale(t->localScale(), pose.scale);
  }
  return pose;
}

Vec3 PointOf(const Transform& transform, Vec3 local) {
  Vec3 p = local;
  for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
    p = t->localPosition() + t->localRotation() * Vec3::Scale(t->localScale(), p);
  }
  return p;
}

void PoseStamp::Capture(const Transform& transform) {
  int count = 0;
  for (const Transform* t = &transform; t != nullptr; t = t->parent(), ++count) {
    // Eight levels fit; a ninth leaves -1, which Matches refuses.
    if (count == kMaxLevels) {
      count_ = -1;
      return;
    }
    levels_[count] = {t, t->version()};
  }
  count_ = count;
}

}  // namespace bs::physics
