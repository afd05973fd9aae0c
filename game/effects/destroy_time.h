#pragma once

#include "engine/core/component.h"

namespace bs {

// Removes its object a set time after it starts.
class DestroyTime : public Component {
 public:
  // Seconds of scaled time.
  float TimeToDestroy = 0.0f;

  void Start() override;
};

}  // namespace bs
