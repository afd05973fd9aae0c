/*
 * Checks that the particle effects look like what they stand for. One world is given the effects
 * object, and each emitter in a table is judged by its blend mode and tint according to the stuff
 * it is made of.
 */
#include <gtest/gtest.h>

#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "engine/graphics/particle_system.h"
#include "game/effects/particle_efects.h"

namespace bs {
namespace {

enum class Stuff { kFire, kSmoke, kWater };

struct LookCase {
  const char* what;
  // A pointer to member lets the table name an emitter before the effects object exists; the loop
  // applies it to the built component.
  Ref<ParticleSystem> ParticleEfects::*emitter;
  Stuff stuff;
};

// Fire glows, added to the scene as light in a warm colour; smoke greys what lies behind it and
// splashes and waves lay white water over it.
TEST(EffectLooks, FireGlowsSmokeGreysAndWaterIsWhite) {
  const LookCase cases[] = {
      {"explosion", &ParticleEfects::ExplosionParticles, Stuff::kFire},
      {"ship fire", &ParticleEfects::ShipsFire, Stuff::kFire},
      {"ship explosion", &ParticleEfects::ShipExplosion, Stuff::kFire},
      {"long-range smoke", &ParticleEfects::BallLongRangeSmoke, Stuff::kSmoke},
      {"broadside smoke", &ParticleEfects::BallSmallRangeSmoke, Stuff::kSmoke},
      {"ship fire smoke", &ParticleEfects::ShipsFireSmoke, Stuff::kSmoke},
      {"wreck trail", &ParticleEfects::ShipExplosionSmokeTrail, Stuff::kSmoke},
      {"splash", &ParticleEfects::WaterSplashParticles, Stuff::kWater},
      {"splash wave", &ParticleEfects::WaterSplashWaveParticles, Stuff::kWater},
      {"bow wave", &ParticleEfects::ShipWaves, Stuff::kWater},
  };
  World world;
  ParticleEfects* efects = BuildParticleEfects(world)->GetComponent<ParticleEfects>();
  ASSERT_NE(efects, nullptr);
  for (const LookCase& c : cases) {
    const ParticleLook& look = (efects->*c.emitter)->look();
    const Color tint = look.tint;
    // Comparing two truths tests both directions: fire must be additive, and smoke and water must
    // not be.
    EXPECT_EQ(look.blend == ParticleLook::Blend::kAdditive, c.stuff == Stuff::kFire) << c.what;
    switch (c.stuff) {
      case Stuff::kFire:
        EXPECT_TRUE(tint.r > tint.g && tint.g > tint.b) << c.what;
        break;
      case Stuff::kSmoke:
        // Grey means exactly equal channels, and the limit of 0.75 keeps smoke darker than the
        // white water.
        EXPECT_TRUE(tint.r == tint.g && tint.g == tint.b && tint.r < 0.75f) << c.what;
        break;
      case Stuff::kWater:
        // Blue may not fall below red, so the white can lean cold but not yellow.
        EXPECT_TRUE(tint.r > 0.8f && tint.b >= tint.r) << c.what;
        break;
    }
  }
}

}  // namespace
}  // namespace bs
