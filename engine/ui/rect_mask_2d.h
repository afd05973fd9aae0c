#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace bs {

class GameObject;

// Clips everything below it to its own rectangle, for drawing and for pointers (the viewport
// of a scroll view: lines scrolled out of sight can be neither seen nor pressed).
class RectMask2D : public Component {
 public:
  // The screen rectangle that the enabled masks above an object (itself included) leave
  // visible; nothing when no mask applies.
  static std::optional<Rect> ClipAt(const GameObject& object);
};

}  // namespace bs
