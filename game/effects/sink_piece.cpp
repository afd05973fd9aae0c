/*
 * Takes an object out of the physics by disabling, then destroying, its rigidbody, if it has one,
 * and each of its colliders.
 */
#include "game/effects/sink_piece.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace bs::sink_piece {

void RemovePhysics(GameObject& piece) {
  World& world = piece.world();
  if (auto* body = piece.GetComponent<Rigidbody>()) {
    body->SetEnabled(false);
    world.Destroy(body);
  }
  for (Collider* collider : piece.GetComponents<Collider>()) {
    collider->SetEnabled(false);
    world.Destroy(collider);
  }
}

}  // namespace bs::sink_piece
