#pragma once

#include "engine/physics/collider.h"

namespace bs {

// A box around center (in the object's space) of the given size, turned and scaled with its
// object: hulls, planks, walls, checkpoint volumes.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(physics::ShapeKind::kBox) {}
  BoxCollider(Vec3 center, Vec3 size) : BoxCollider() {
    center_ = center;
    size_ = size;
  }

  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
  }
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
  }

 protected:
  void BuildShape(const Transform& transform, physics::WorldShape& shape) const override;

 private:
  Vec3 center_;
  Vec3 size_ = Vec3::one();
};

}  // namespace bs
