/*
 * Gathers the ship, ball, effect and map registrations into one call, which scenes make when
 * "Etruscan" is not yet registered.
 */
#include "scenes/prefab_catalog.h"

#include "content/balls/ball_prefabs.h"
#include "content/effects/particle_efects_object.h"
#include "content/maps/battle_maps.h"
#include "content/ships/ship_builder.h"
#include "engine/core/world.h"

namespace bs {

void RegisterPrefabs(World& world) {
  RegisterShipPrefabs(world);
  RegisterBallPrefabs(world);
  RegisterEffectPrefabs(world);
  content::RegisterMapPrefabs(world);
}

}  // namespace bs
