/*
 * Ties a shape to its object's transform and to the physics that lists it. Enabling registers the
 * collider and disabling takes it out, and physics_ is null outside that span. The world shape and
 * the attached body are both cached and worked out again when their stamps no longer match.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bs {

Collider::~Collider() {
  // No handlers are told here: the derived part is already gone, so BuildShape could no longer be
  // called.
  if (physics_ != nullptr) physics_->Remove(*this, false);
}

void Collider::SetIsTrigger(bool is_trigger) {
  is_trigger_ = is_trigger;
  if (physics_ != nullptr) physics_->ForgetPlacedColliders();
}

void Collider::ShapeChanged() {
  stamp_.Invalidate();
  if (physics_ != nullptr) physics_->ForgetPlacedColliders();
}

Rigidbody* Collider::attachedRigidbody() const {
  // A body is found only while enabled, and every enabling and disabling of one passes through
  // the physics; only a new parent above the collider changes the answer otherwise.
  const std::uint64_t hierarchy = world().hierarchyVersion();
  // Both counters must match, since either a body or a parent may have changed.
  if (physics_ != nullptr && body_known_ && body_bodies_version_ == physics_->bodies_version_ &&
      body_hierarchy_version_ == hierarchy) {
    return body_;
  }
  body_ = FindRigidbody();
  // Without physics there is no body counter to compare with, so the answer is not kept.
  body_known_ = physics_ != nullptr;
  if (body_known_) {
    body_bodies_version_ = physics_->bodies_version_;
    body_hierarchy_version_ = hierarchy;
  }
  return body_;
}

Rigidbody* Collider::FindRigidbody() const {
  for (const Transform* t = &gameObject().transform(); t != nullptr; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      // A disabled body is passed over and the search goes on upward.
      if (body != nullptr && body->isActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

const physics::WorldShape& Collider::Rebuild(const Transform& transform) const {
  shape_ = physics::WorldShape{};
  shape_.kind = kind_;
  BuildShape(transform, shape_);
  stamp_.Capture(transform);
  return shape_;
}

std::optional<RaycastHit> Collider::Raycast(Vec3 origin, Vec3 direction, float max_distance) const {
  Vec3 unit = direction.normalized();
  // The negated comparison also turns away a NaN distance.
  if (unit.sqrMagnitude() == 0.0f || !(max_distance >= 0.0f)) return std::nullopt;
  physics::RayHitInfo hit;
  if (!physics::RayShape(worldShape(), origin, unit, max_distance, hit)) return std::nullopt;
  return RaycastHit{origin + unit * hit.distance, hit.normal, hit.distance,
                    const_cast<Collider*>(this)};
}

void Collider::OnEnable() {
  PhysicsWorld::Of(world()).Add(*this);
}

void Collider::OnDisable() {
  if (physics_ != nullptr) physics_->Remove(*this, true);
}

}  // namespace bs
