#pragma once
// Whether a ship's hull touches land: its box collider against every solid collider of the land's
// layers near it.

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace bs::testsupport {

inline bool HullTouchesLand(GameObject& ship, LayerMask land) {
  const Collider& hull = *ship.GetComponentInChildren<BoxCollider>();
  for (Collider* other :
       PhysicsWorld::Of(ship.world()).OverlapSphere(ship.transform().position(), 30.0f, land)) {
    physics::ContactInfo contact{};
    if (!other->isTrigger() &&
        physics::ContactShapes(hull.worldShape(), other->worldShape(), 0.0f, contact)) {
      return true;
    }
  }
  return false;
}

}  // namespace bs::testsupport
