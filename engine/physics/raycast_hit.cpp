/*
 * Forwards both questions to the hit collider, so collider must be set first.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/physics/collider.h"

namespace bs {

Transform& RaycastHit::transform() const {
  return collider->transform();
}

Rigidbody* RaycastHit::rigidbody() const {
  return collider->attachedRigidbody();
}

}  // namespace bs
