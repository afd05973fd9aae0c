/*
 * Records each source's volume, mutes it, then raises them all by one shared fraction that grows
 * with frame time.
 */
#include "game/effects/sound_ambient_fade_in.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace bs {

void SoundAmbientFadeIn::Start() {
  targets_.clear();
  for (AudioSource* source : gameObject().GetComponents<AudioSource>()) {
    targets_.emplace_back(source, source->volume());
    source->SetVolume(0.0f);
  }
  step_ = 0.0f;
  fading_ = true;
}

void SoundAmbientFadeIn::Update() {
  if (!fading_) return;
  step_ += kRate * world().time().deltaTime();
  for (auto& [source, target] : targets_) {
    // After 2.5 s step_ is 0.5, so a source recorded at 0.6 plays at 0.3.
    if (AudioSource* faded = source.get()) faded->SetVolume(step_ * target);
  }
  if (step_ >= 1.0f) fading_ = false;
}

}  // namespace bs
