#pragma once

#include "engine/core/component.h"

namespace bs {

// Ends the app at once on the back key, in scenes that have it.
class QuitOnEscapeOrBack : public Component {
 public:
  void Update() override;
};

}  // namespace bs
