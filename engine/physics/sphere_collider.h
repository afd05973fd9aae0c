#pragma once

#include "engine/physics/collider.h"

namespace bs {

// A ball around center (in the object's space); its radius grows with the largest scale of its
// object, so it stays round.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(physics::ShapeKind::kSphere) {}
  SphereCollider(Vec3 center, float radius) : SphereCollider() {
    center_ = center;
    radius_ = radius;
  }

  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
  }
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

 protected:
  void BuildShape(const Transform& transform, physics::WorldShape& shape) const override;

 private:
  Vec3 center_;
  float radius_ = 0.5f;
};

}  // namespace bs
