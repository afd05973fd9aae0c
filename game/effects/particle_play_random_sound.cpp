/*
 * Picks one clip at random on start and plays it; without an audio source or any clips it does
 * nothing.
 */
#include "game/effects/particle_play_random_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace bs {

void ParticlePlayRandomSound::Start() {
  auto* source = GetComponent<AudioSource>();
  if (source == nullptr || Clips.empty()) return;
  const int pick = world().rng().Range(0, static_cast<int>(Clips.size()));
  source->SetClip(Clips[static_cast<std::size_t>(pick)]);
  source->Play();
}

}  // namespace bs
