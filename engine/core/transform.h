#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/matrix4.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace bs {

class GameObject;

enum class Space { kSelf, kWorld };

// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// World values are derived from the parents on every read.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec3 position() const;
  void SetPosition(Vec3 position);
  Quat rotation() const;
  void SetRotation(Quat rotation);
  void SetPositionAndRotation(Vec3 position, Quat rotation);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 lossyScale() const;

  Vec3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 position) {
    local_position_ = position;
    Changed();
  }
  Quat localRotation() const { return local_rotation_; }
  void SetLocalRotation(Quat rotation) {
    local_rotation_ = rotation.normalized();
    Changed();
  }
  Vec3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) {
    local_rotation_ = Quat::Euler(degrees);
    Changed();
  }
  Vec3 localScale() const { return local_scale_; }
  void SetLocalScale(Vec3 scale) {
    local_scale_ = scale;
    Changed();
  }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  // Turns the object so that its forward is the given direction.
  void SetForward(Vec3 direction) { SetRotation(Quat::LookRotation(direction)); }

  Matrix4 localToWorldMatrix() const;
  // The matrix of the local values alone, remade only after they change: most objects stand
  // still while their children move (a ball's visible ball, a ship's parts).
  const Matrix4& localMatrix() const {
    if (local_matrix_version_ != version_) {
      local_matrix_ = Matrix4::TRS(local_position_, local_rotation_, local_scale_);
      local_matrix_version_ = version_;
    }
    return local_matrix_;
  }
  Matrix4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vec3 TransformPoint(Vec3 local_point) const;
  Vec3 InverseTransformPoint(Vec3 world_point) const;
  // Directions ignore scale; vectors do not.
  Vec3 TransformDirection(Vec3 local_direction) const { return rotation() * local_direction; }
  Vec3 InverseTransformDirection(Vec3 world_direction) const {
    return Quat::Inverse(rotation()) * world_direction;
  }
  Vec3 TransformVector(Vec3 local_vector) const;
  Vec3 InverseTransformVector(Vec3 world_vector) const;

  void Translate(Vec3 offset, Space relative_to = Space::kSelf);
  void Rotate(Vec3 euler_degrees, Space relative_to = Space::kSelf);
  void Rotate(Vec3 axis, float degrees, Space relative_to = Space::kSelf);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 target, Vec3 world_up = Vec3::up());
  void LookAt(const Transform& target, Vec3 world_up = Vec3::up()) {
    LookAt(target.position(), world_up);
  }

  // Counts every change of the local values or the parent, so that what is derived from the
  // pose (a collider's world shape) can tell with one comparison per level that nothing moved.
  std::uint64_t version() const { return version_; }
  // Marks this transform and its parents as carrying a collider: from then on (for good, and
  // for the parents it is later put under) their changes count in World::queryVersion.
  void WatchPose();

  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world pose by default; refuses (logs) a parent inside its own subtree.
  void SetParent(Transform* parent, bool world_position_stays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr outside 0..childCount()-1.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Child path like "Cannon Holder/Cannon/SpawnBall"; inactive children count too.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class World;

  void Changed() {
    ++version_;
    if (pose_watched_) TellPoseWatchers();
  }
  void TellPoseWatchers();

  GameObject& owner_;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_ = Vec3::one();
  Transform* parent_ = nullptr;
  std::uint64_t version_ = 0;
  bool pose_watched_ = false;  // when set, so is every parent's
  mutable Matrix4 local_matrix_;
  // Of a version never reached, so that the first use makes the matrix.
  mutable std::uint64_t local_matrix_version_ = ~std::uint64_t{0};
  std::vector<Transform*> children_;
};

}  // namespace bs
