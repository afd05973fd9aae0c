#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bs {

// A sound by name with its length. The samples (mono or interleaved channels, -1..1) come
// from the content and platform side and may arrive after the clip is first used; game logic
// needs only the name and the length.
struct AudioClip {
  std::string name;
  float length = 0.0f;
  int frequency = 44100;
  int channels = 1;
  std::vector<float> samples;
};

using AudioClipHandle = std::shared_ptr<AudioClip>;

}  // namespace bs
