#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace bs {

// Tells when the player lets go of the slider it sits on: the moment a change is finished.
class SliderRelease : public Component, public IPointerUpHandler {
 public:
  std::function<void()> onRelease;

  void OnPointerUp(PointerEventData& /*data*/) override {
    if (onRelease) onRelease();
  }
};

}  // namespace bs
