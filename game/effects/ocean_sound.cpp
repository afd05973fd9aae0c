/*
 * Decides once, in Start, from the music preference, whether a routine keeps deriving the volume
 * from height or the source is muted and disabled.
 */
#include "game/effects/ocean_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/data/pref_keys.h"

namespace bs {

void OceanSound::Start() {
  AudioSource* source = GetComponent<AudioSource>();
  aSource = source;
  if (source == nullptr) return;
  if (Preferences::Of(world()).GetInt(pref_keys::kMusics.name, pref_keys::kMusics.default_value) ==
      1) {
    StartRoutine("FollowHeight", FollowHeight());
    return;
  }
  source->SetVolume(0.0f);
  source->SetEnabled(false);
}

Routine OceanSound::FollowHeight() {
  while (true) {
    if (AudioSource* source = aSource.get()) {
      // The volume is linear in height: 50 m gives 0.1 * (1 - 50 / 100) = 0.05, and a height below
      // zero gives more than 0.1.
      const float height = transform().position().y;
      // The source keeps its volume within 0..1: above 100 m the sea is silent.
      source->SetVolume(kSurfaceVolume * (1.0f - height / kSilentHeight));
    }
    co_await WaitSeconds{0.1f};
  }
}

}  // namespace bs
