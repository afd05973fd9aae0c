/*
 * Plays a ship's explosion once and then clears it away. OnEnable finds the sound on the
 * ShipExplosion point and sets its volume from the sounds preference; Start asks the particle pool
 * for the burst and schedules the removal.
 */
#include "game/effects/explosion_ship.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/data/pref_keys.h"
#include "game/effects/particle_efects.h"

namespace bs {

void ExplosionShip::OnEnable() {
  GameObject* point = ShipExplosion.get();
  auto* sound = point != nullptr ? point->GetComponent<AudioSource>() : nullptr;
  if (sound == nullptr) return;
  audioSource = sound;
  const int sounds =
      Preferences::Of(world()).GetInt(pref_keys::kSounds.name, pref_keys::kSounds.default_value);
  sound->SetVolume(sounds == 1 ? kVolume : 0.0f);
}

void ExplosionShip::Start() {
  GameObject* point = ShipExplosion.get();
  ParticleEfects* pool = ParticleEfects::Instance(world());
  if (pool != nullptr && point != nullptr) {
    pool->PlayShipExplosionAtPoint(point->transform().position());
  }
  // Outside the check above, so the object is removed even without a pool or a point.
  world().Destroy(&gameObject(), kLifeSeconds);
}

}  // namespace bs
