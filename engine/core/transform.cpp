/*
 * Derives world position, rotation and scale by walking up the parents, and converts world values
 * to local ones when they are set. Setters end in Changed, which raises the version that outdates
 * the kept local matrix and, on a watched transform, tells the World. SetParent keeps the parent
 * pointer, the children lists, the watch marks and the active state in step with each other.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/world.h"

namespace bs {
namespace {

// Dividing by a zero parent scale would give an infinite or NaN local scale, so the value is then
// kept undivided.
float SafeDivide(float a, float b) {
  return b == 0.0f ? a : a / b;
}

}  // namespace

Matrix4 Transform::localToWorldMatrix() const {
  return parent_ == nullptr ? localMatrix() : parent_->localToWorldMatrix() * localMatrix();
}

Vec3 Transform::position() const {
  if (parent_ == nullptr) return local_position_;
  // Under a root (a ball's visible ball, a ship's parts) the parent's kept matrix is the one.
  if (parent_->parent_ == nullptr) return parent_->localMatrix().MultiplyPoint3x4(local_position_);
  return parent_->localToWorldMatrix().MultiplyPoint3x4(local_position_);
}

void Transform::SetPosition(Vec3 position) {
  local_position_ =
      parent_ == nullptr ? position : parent_->worldToLocalMatrix().MultiplyPoint3x4(position);
  Changed();
}

Quat Transform::rotation() const {
  return parent_ == nullptr ? local_rotation_ : parent_->rotation() * local_rotation_;
}

void Transform::SetRotation(Quat rotation) {
  Quat r = rotation.normalized();
  // World rotation is parent * local, so local is the parent's inverse * world. Normalizing again
  // keeps rounding errors from building up over repeated turns.
  local_rotation_ = parent_ == nullptr ? r : (Quat::Inverse(parent_->rotation()) * r).normalized();
  Changed();
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::lossyScale() const {
  return parent_ == nullptr ? local_scale_ : Vec3::Scale(parent_->lossyScale(), local_scale_);
}

Vec3 Transform::TransformPoint(Vec3 local_point) const {
  return localToWorldMatrix().MultiplyPoint3x4(local_point);
}

Vec3 Transform::InverseTransformPoint(Vec3 world_point) const {
  return worldToLocalMatrix().MultiplyPoint3x4(world_point);
}

Vec3 Transform::TransformVector(Vec3 local_vector) const {
  return localToWorldMatrix().MultiplyVector(local_vector);
}

Vec3 Transform::InverseTransformVector(Vec3 world_vector) const {
  return worldToLocalMatrix().MultiplyVector(world_vector);
}

void Transform::Translate(Vec3 offset, Space relative_to) {
  SetPosition(position() + (relative_to == Space::kSelf ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vec3 euler_degrees, Space relative_to) {
  Quat turn = Quat::Euler(euler_degrees);
  if (relative_to == Space::kSelf) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left of the world rotation. No parent is needed here.
    local_rotation_ = (local_rotation_ * turn).normalized();
    Changed();
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(Vec3 axis, float degrees, Space relative_to) {
  if (relative_to == Space::kSelf) {
    local_rotation_ = (local_rotation_ * Quat::AngleAxis(degrees, axis)).normalized();
    Changed();
  } else {
    SetRotation(Quat::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat turn = Quat::AngleAxis(degrees, axis);
  // The offset from the point is turned, then added back: at (2,0,0), half a turn about the up
  // axis through (1,0,0) takes offset (1,0,0) to (-1,0,0) and the object to the origin.
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 world_up) {
  Vec3 direction = target - position();
  // A target at the object's own position gives no direction to face, so the rotation stays.
  if (direction.sqrMagnitude() == 0.0f) return;
  SetRotation(Quat::LookRotation(direction, world_up));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  // A parent inside this subtree would close a loop, and the walks up the parents would never end.
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
    owner_.world().log().Error("cannot put " + owner_.name() + " under its own child " +
                               parent->owner_.name());
    return;
  }
  // The world pose has to be read while the old parent is still in place; afterwards the same
  // calls would answer for the new one.
  Vec3 world_position = position();
  Quat world_rotation = rotation();
  Vec3 world_scale = lossyScale();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  owner_.world().NoteHierarchyChange();
  // The local values may be untouched, yet the world pose can differ under the new parent, so this
  // counts as a change.
  Changed();
  if (parent_ != nullptr) parent_->children_.push_back(this);
  // Restores the rule that a watched transform has only watched parents, which WatchPose relies on
  // to stop early.
  if (pose_watched_) WatchPose();
  if (world_position_stays) {
    SetPosition(world_position);
    SetRotation(world_rotation);
    Vec3 parent_scale = parent_ == nullptr ? Vec3::one() : parent_->lossyScale();
    // World scale 2 under a parent of scale 4 becomes local scale 0.5 on that axis.
    local_scale_ = {SafeDivide(world_scale.x, parent_scale.x),
                    SafeDivide(world_scale.y, parent_scale.y),
                    SafeDivide(world_scale.z, parent_scale.z)};
    Changed();
  }
  // The new parents may be active or inactive where the old ones were not.
  owner_.world().UpdateActiveState(owner_);
}

void Transform::WatchPose() {
  pose_watched_ = true;
  // Parents of a watched transform are watched already: the walk stops at the first one.
  for (Transform* t = parent_; t != nullptr && !t->pose_watched_; t = t->parent_) {
    t->pose_watched_ = true;
  }
}

void Transform::TellPoseWatchers() {
  owner_.world().NoteQueryChange();
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    // With no slash left, find gives npos and substr takes the whole rest. "A/B" yields "A" and
    // leaves "B". The first child with the name is followed, without going back to try a later
    // namesake.
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->owner_.name() == segment) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  // An empty path never leaves the start and finds nothing.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts places after this child is taken out: in A, B, C, moving A to 1 gives B, A,
  // C.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // The size is one past the last place once this child is removed, and the clamp brings it back:
  // of three children, 3 becomes 2.
  if (parent_ != nullptr) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace bs
