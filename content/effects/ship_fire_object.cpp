/*
 * Makes a parentless object named kShipsFire and gives it a ShipsFire component with its default
 * settings.
 */
#include "content/effects/ship_fire_object.h"

#include "content/balls/ball_prefabs.h"
#include "engine/core/world.h"
#include "game/effects/ships_fire.h"

namespace bs {

GameObject* BuildShipsFire(World& world) {
  GameObject* fire = world.CreateObject(ball_prefabs::kShipsFire);
  fire->AddComponent<ShipsFire>();
  return fire;
}

}  // namespace bs
