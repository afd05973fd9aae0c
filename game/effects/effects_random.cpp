/*
 * Keeps a separate generator in each World's context, seeded from the World's seed and a fixed
 * stream number.
 */
#include "game/effects/effects_random.h"

#include "engine/core/world.h"

namespace bs {

EffectsRandom::EffectsRandom(World& world) : rng_(world.seed(), kStream) {}

Rng& EffectsRandom::Of(World& world) {
  return world.Context<EffectsRandom>().rng_;
}

}  // namespace bs
