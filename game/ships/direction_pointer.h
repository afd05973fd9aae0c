#pragma once

#include "engine/core/component.h"

namespace bs {

// The marker on the water at the heading the captain just chose: each time it is shown it plays
// its animation and hides itself again 1 s later, so every steering order flashes it once.
class DirectionPointer : public Component {
 public:
  static constexpr float kShowSeconds = 1.0f;
  static constexpr const char* kShowState = "Show";

  void OnEnable() override;
  void disableGo();
};

}  // namespace bs
