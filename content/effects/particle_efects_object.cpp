/*
 * Sets up the shared effects: templates for one-shot sounds, and a single object that holds the
 * particle emitters used by the whole game. The emitters are idle until some code asks them to
 * burst, so one emitter serves many places instead of each effect owning its own.
 * BuildParticleEfects fills the ParticleEfects component with these emitters, with view distances
 * and with the names of templates. Those names resolve only once RegisterEffectPrefabs and
 * RegisterBallPrefabs have run.
 */
#include "content/effects/particle_efects_object.h"

#include "content/balls/ball_prefabs.h"
#include "content/effects/ship_explosion_object.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/particle_system.h"
#include "game/effects/particle_efects.h"

namespace bs {

namespace {

// A sound that plays once where it was made and then removes itself.
GameObject* BuildOneShotSound(World& world, const char* name, const char* clip_name, float length) {
  GameObject* object = world.CreateObject(name);
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(AudioClips::Of(world).Register(clip_name, length));
  source->SetSpatialBlend(1.0f);
  source->SetDistances(10.0f, 300.0f);
  source->SetPlayOnAwake(true);
  // The removal is scheduled for the clip's length, counted from here. A longer recording needs a
  // longer length passed in, or its end is cut off.
  world.Destroy(object, length);
  return object;
}

// Smoke greys what lies behind it, fire glows on it, and splashes and waves are white water.
constexpr ParticleLook kSmoke{{0.5f, 0.5f, 0.5f, 0.8f}, ParticleLook::Blend::kAlpha};
constexpr ParticleLook kFire{{1.0f, 0.5f, 0.12f, 1.0f}, ParticleLook::Blend::kAdditive};
constexpr ParticleLook kWhiteWater{{0.9f, 0.95f, 1.0f, 0.9f}, ParticleLook::Blend::kAlpha};

// Filled by position in the calls below, so the order of the fields matters. Lifetime, speed and
// size are upper limits from which MakeEmitter derives the lower ones.
struct Burst {
  ParticleLook look;
  float lifetime;
  float speed;
  float size;
  float gravity;
};

// An emitter that only bursts when told to.
ParticleSystem* MakeEmitter(World& world, GameObject& parent, const char* name, Burst burst) {
  GameObject* object = world.CreateObject(name, &parent);
  auto* emitter = object->AddComponent<ParticleSystem>(burst.look);
  ParticleSettings& s = emitter->settings();
  // Looping, starting on awake and a steady rate are all switched off together; leaving one on
  // could let particles appear without a burst.
  s.loop = false;
  s.play_on_awake = false;
  s.rate_over_time = 0.0f;
  // Particles vary within a range below the given value so that a burst does not look uniform. A
  // lifetime of 0.8 gives 0.56 to 0.8, and a speed of 6 gives 3 to 6.
  s.start_lifetime = {burst.lifetime * 0.7f, burst.lifetime};
  s.start_speed = {burst.speed * 0.5f, burst.speed};
  s.start_size = {burst.size * 0.7f, burst.size};
  // Positive values pull particles down and negative ones let them rise, as the ship's fire and
  // its smoke do.
  s.gravity_modifier = burst.gravity;
  // Particles fade to nothing by the end of their life instead of vanishing at full strength.
  s.end_alpha_scale = 0.0f;
  return emitter;
}

}  // namespace

void RegisterEffectPrefabs(World& world) {
  world.prefabs().Register(effect_prefabs::kExplosionSound, [](World& w) {
    return BuildOneShotSound(w, effect_prefabs::kExplosionSound, "Explosion", 2.5f);
  });
  world.prefabs().Register(effect_prefabs::kWaterSplashSound, [](World& w) {
    return BuildOneShotSound(w, effect_prefabs::kWaterSplashSound, "WaterSplash", 1.5f);
  });
  RegisterShipExplosionPrefabs(world);
}

GameObject* BuildParticleEfects(World& world) {
  World::BuildScope scope(world);
  GameObject* root = world.CreateObject("ParticleEfects");
  GameObject* pool = world.CreateObject("Pool", root);
  auto* efects = root->AddComponent<ParticleEfects>();
  // The pool starts as an empty child of the root, so whatever is parented to it goes when the
  // root goes.
  efects->Pool = pool;
  efects->BallLongRange = ball_prefabs::kBallLongRange;
  efects->Harpoon = ball_prefabs::kHarpoon;
  efects->BallShortRange = ball_prefabs::kBallShortRange;
  efects->ExplosionSound = effect_prefabs::kExplosionSound;
  efects->WaterSplashSound = effect_prefabs::kWaterSplashSound;
  efects->ExplosionViewDistance = effect_prefabs::kExplosionViewDistance;
  efects->WaterSplashViewDistance = effect_prefabs::kWaterSplashViewDistance;
  efects->BallLongRangeSmokeViewDistance = effect_prefabs::kBallSmokeViewDistance;
  efects->ShipsFireViewDistance = effect_prefabs::kShipsFireViewDistance;
  // The emitters are children of the root, so these plain pointers stay valid as long as the
  // effects object is left whole.
  efects->ExplosionParticles =
      MakeEmitter(world, *root, "ExplosionParticles", {kFire, 0.8f, 6.0f, 1.5f, 0.0f});
  efects->WaterSplashParticles =
      MakeEmitter(world, *root, "WaterSplashParticles", {kWhiteWater, 1.2f, 8.0f, 0.8f, 1.0f});
  // The splash above is thrown up fast and falls back under full gravity; the wave is slow, large
  // and weightless, so it lingers where it started.
  efects->WaterSplashWaveParticles =
      MakeEmitter(world, *root, "WaterSplashWaveParticles", {kWhiteWater, 1.5f, 0.5f, 3.0f, 0.0f});
  efects->ShipWaves = MakeEmitter(world, *root, "ShipWaves", {kWhiteWater, 2.0f, 0.5f, 2.5f, 0.0f});
  efects->BallLongRangeSmoke =
      MakeEmitter(world, *root, "BallLongRangeSmoke", {kSmoke, 1.0f, 0.2f, 0.6f, 0.0f});
  efects->BallSmallRangeSmoke =
      MakeEmitter(world, *root, "BallSmallRangeSmoke", {kSmoke, 0.6f, 0.2f, 0.4f, 0.0f});
  efects->ShipsFire = MakeEmitter(world, *root, "ShipsFire", {kFire, 0.6f, 1.5f, 0.8f, -0.2f});
  // The smoke lives up to 3.0 against the fire's 0.6, so it trails on well after the flames that
  // came with it.
  efects->ShipsFireSmoke =
      MakeEmitter(world, *root, "ShipsFireSmoke", {kSmoke, 3.0f, 1.5f, 1.5f, -0.1f});
  efects->ShipExplosionSmokeTrail =
      MakeEmitter(world, *root, "ShipExplosionSmokeTrail", {kSmoke, 1.5f, 0.3f, 0.8f, 0.0f});
  efects->ShipExplosion =
      MakeEmitter(world, *root, "ShipExplosion", {kFire, 1.5f, 12.0f, 3.0f, 0.3f});
  return root;
}

}  // namespace bs
