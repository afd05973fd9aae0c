#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace bs {

class Canvas;
class RectTransform;

// Something the interface draws in its object's rectangle (a text or an image). With
// raycastTarget it also catches pointers, so that widgets behind it are not pressed.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool raycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool on) { raycast_target_ = on; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // The colour to draw with: the own colour, its alpha multiplied by the canvas groups above.
  Color drawColor() const;

 private:
  Color color_ = Color::white();
  bool raycast_target_ = true;
};

}  // namespace bs
