/*
 * Starts the near and far launch sounds of a ball through one shared helper. A null source is
 * skipped without drawing a random number, and the near source draws before the far one.
 */
#include "game/weapons/ball_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace bs::ball_sounds {

namespace {

void PlayOne(World& world, AudioSource* source, const std::vector<AudioClipHandle>& clips) {
  if (source == nullptr) return;
  if (!clips.empty()) {
    source->SetClip(
        clips[static_cast<std::size_t>(world.rng().Range(0, static_cast<int>(clips.size())))]);
  }
  source->Play();
}

}  // namespace

void PlayLaunch(World& world, AudioSource* close, const std::vector<AudioClipHandle>& close_clips,
                AudioSource* far, const std::vector<AudioClipHandle>& far_clips) {
  PlayOne(world, close, close_clips);
  PlayOne(world, far, far_clips);
}

}  // namespace bs::ball_sounds
