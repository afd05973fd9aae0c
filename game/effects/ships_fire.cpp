#include "game/effects/ships_fire.h"

#include "engine/core/world.h"
#include "game/effects/particle_efects.h"

namespace bs {

void ShipsFire::OnEnable() {
  StartRoutine("Burn", Burn());
}

Routine ShipsFire::Burn() {
  // Held for the whole fire: the place lives as long as the World.
  const ParticleEfects::Place& pools = ParticleEfects::PlaceOf(world());
  while (true) {
    co_await WaitSeconds{kBurnInterval};
    if (ParticleEfects* pool = pools.current) pool->PlayShipsFireAtPoint(transform().position());
  }
}

}  // namespace bs
