#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace bs {

// Gives an effect's sound one of its clips, chosen at random with the World's numbers, and plays
// it when the effect starts.
class ParticlePlayRandomSound : public Component {
 public:
  std::vector<AudioClipHandle> Clips;

  void Start() override;
};

}  // namespace bs
