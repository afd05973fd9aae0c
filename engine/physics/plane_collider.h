#pragma once

#include "engine/physics/collider.h"

namespace bs {

// The sea: an endless surface through its object's position, facing the object's up. Everything
// below the surface is water, so a shot from above always meets it (however fast) and a shot
// from under water passes out freely.
class PlaneCollider : public Collider {
 public:
  PlaneCollider() : Collider(physics::ShapeKind::kPlane) {}

 protected:
  void BuildShape(const Transform& transform, physics::WorldShape& shape) const override;
};

}  // namespace bs
