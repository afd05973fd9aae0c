#pragma once

#include "engine/core/component.h"

namespace bs {

// The button that leads home from other scenes.
class LoadMainMenuScene : public Component {
 public:
  void ClickOK();
};

}  // namespace bs
