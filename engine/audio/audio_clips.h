#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace bs {

class World;

// The World's sounds by name (world.Context<AudioClips>()).
class AudioClips {
 public:
  static AudioClips& Of(World& world);

  // Adds a clip of the given length, or updates the length of the one already there (handles
  // held by sources stay valid). Lengths below zero count as zero.
  AudioClipHandle Register(std::string_view name, float length_seconds);
  // Gives a clip its samples; its length follows from them. Adds the clip when it is new.
  // Refused (false) for a frequency or channel count below 1.
  bool SetSamples(std::string_view name, std::vector<float> samples, int frequency, int channels);
  // nullptr for an unknown name.
  AudioClipHandle Find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, AudioClipHandle, std::less<>> clips_;
};

}  // namespace bs
