#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class AudioSource;

// Fades every sound of its object in from silence over 5 s when the scene starts, up to the
// volume each had when it started.
class SoundAmbientFadeIn : public Component {
 public:
  static constexpr float kRate = 0.2f;  // of the full volume per second

  void Start() override;
  void Update() override;

 private:
  std::vector<std::pair<Ref<AudioSource>, float>> targets_;
  float step_ = 0.0f;
  bool fading_ = false;
};

}  // namespace bs
