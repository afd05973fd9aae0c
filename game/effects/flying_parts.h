#pragma once

#include "engine/core/component.h"

namespace bs {

class Collision;

// A plain piece of debris from a sunk ship: it falls where the explosion threw it and, once it
// lands on the sea, sinks slowly and is removed three metres under the surface. Debris that
// lands on anything else stays where it lies.
class FlyingParts : public Component {
 public:
  static constexpr float kSinkSpeed = 0.2f;
  static constexpr float kGoneDepth = -3.0f;
  static constexpr float kSplashRise = 0.2f;

  bool sinking() const { return sinking_; }

  void FixedUpdate() override;
  void OnCollisionEnter(Collision& collision) override;

 private:
  bool sinking_ = false;
  bool gone_ = false;
};

}  // namespace bs
