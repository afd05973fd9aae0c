/*
 * Finds a graphic's rectangle and root canvas through its object, and fades its colour by the
 * groups above: alpha 0.8 where AlphaAt gives 0.5 draws at 0.4.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace bs {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  RectTransform* rect = rectTransform();
  return rect != nullptr ? rect->rootCanvas() : nullptr;
}

Color Graphic::drawColor() const {
  return color_.WithAlpha(color_.a * CanvasGroup::AlphaAt(gameObject()));
}

}  // namespace bs
