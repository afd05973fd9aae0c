/*
 * Keeps one shared clip object per name. Register and SetSamples change that object in place, so
 * whoever already holds its handle sees the new length and samples without looking the name up
 * again.
 */
#include "engine/audio/audio_clips.h"

#include <algorithm>

#include "engine/core/world.h"

namespace bs {

AudioClips& AudioClips::Of(World& world) {
  return world.Context<AudioClips>();
}

AudioClipHandle AudioClips::Register(std::string_view name, float length_seconds) {
  float length = length_seconds > 0.0f ? length_seconds : 0.0f;
  auto it = clips_.find(name);
  if (it != clips_.end()) {
    it->second->length = length;
    return it->second;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->length = length;
  clips_.emplace(clip->name, clip);
  return clip;
}

bool AudioClips::SetSamples(std::string_view name, std::vector<float> samples, int frequency,
                            int channels) {
  if (frequency < 1 || channels < 1) return false;
  AudioClipHandle clip = Find(name);
  if (!clip) clip = Register(name, 0.0f);
  clip->frequency = frequency;
  clip->channels = channels;
  // Counts whole frames, dropping a last incomplete one: 88201 samples in 2 channels make 44100
  // frames, which at 44100 Hz last 1 second. This has to come before the move below, which takes
  // the samples away.
  clip->length = static_cast<float>(samples.size() / static_cast<std::size_t>(channels)) /
                 static_cast<float>(frequency);
  clip->samples = std::move(samples);
  return true;
}

AudioClipHandle AudioClips::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClips::names() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

}  // namespace bs
