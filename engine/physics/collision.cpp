/*
 * Reaches the other object through its collider, which must outlive the Collision.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"

namespace bs {

GameObject& Collision::gameObject() const {
  return collider_->gameObject();
}

Transform& Collision::transform() const {
  return collider_->transform();
}

}  // namespace bs
