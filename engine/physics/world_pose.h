#pragma once

#include <array>
#include <cstdint>

#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace bs::physics {

// Where an object stands in the world: position, rotation and the scale of its parents times
// its own, as colliders take it.
struct WorldPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();

  Vec3 TransformPoint(Vec3 local) const { return position + rotation * Vec3::Scale(scale, local); }
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 InverseTransformVector(Vec3 world) const;
  // A normal given in the object's space, in the world (unit length).
  Vec3 TransformNormal(Vec3 local) const;
  bool HasZeroScale() const { return scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f; }
};

// Reads the pose of a transform through its parents in one pass.
WorldPose PoseOf(const Transform& transform);
// The world position of a point given in the transform's own space.
Vec3 PointOf(const Transform& transform, Vec3 local);

// Remembers the versions of a transform and its parents, so that a collider can tell cheaply
// whether anything above it moved since it last built its world shape.
class PoseStamp {
 public:
  bool Matches(const Transform& transform) const {
    if (count_ < 0) return false;
    const Transform* t = &transform;
    for (int i = 0; i < count_; ++i, t = t->parent()) {
      const Level& level = levels_[i];
      if (t != level.transform || t->version() != level.version) return false;
    }
    return t == nullptr;
  }
  void Capture(const Transform& transform);
  void Invalidate() { count_ = -1; }

 private:
  // Deeper hierarchies are never stamped: their shapes are rebuilt at each use.
  static constexpr int kMaxLevels = 8;
  struct Level {
    const Transform* transform = nullptr;
    std::uint64_t version = 0;
  };
  std::array<Level, kMaxLevels> levels_{};
  int count_ = -1;
};

}  // namespace bs::physics
