#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Image;

// A finger marker that follows the mouse pointer and shows while the primary button is held, so
// that a recording made with a mouse shows where the "finger" touches.
class ChangeCursor : public Component {
 public:
  Ref<Image> Finger;

  void Update() override;
};

}  // namespace bs
