#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bs {

Collider::~Collider() {
  if (physics_ != nullptr) physics_->Remove(*this, false);
}

int Collider::layer() const {
  return gameObject().layer();
}

const std::string& Collider::tag() const {
  return gameObject().tag();
}

bool Collider::CompareTag(std::string_view tag) const {
  return gameObject().CompareTag(tag);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body != nullptr && body->isActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

const physics::WorldShape& Collider::worldShape() const {
  const Transform& t = transform();
  if (!stamp_.Matches(t)) {
    shape_ = physics::WorldShape{};
    shape_.kind = kind_;
    BuildShape(t, shape_);
    stamp_.Capture(t);
  }
  return shape_;
}

std::optional<RaycastHit> Collider::Raycast(Vec3 origin, Vec3 direction, float max_distance) const {
  Vec3 unit = direction.normalized();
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
