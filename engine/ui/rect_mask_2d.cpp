/*
 * Walks from the object to the top of its tree, intersecting the screen rectangles of enabled
 * masks. Masks that do not overlap give a rectangle without area, unlike the empty optional for no
 * mask.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace bs {

std::optional<Rect> RectMask2D::ClipAt(const GameObject& object) {
  std::optional<Rect> clip;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    const GameObject& go = t->gameObject();
    RectMask2D* mask = go.GetComponent<RectMask2D>();
    RectTransform* rect = go.GetComponent<RectTransform>();
    if (mask == nullptr || !mask->enabled() || rect == nullptr) continue;
    Rect r = rect->screenRect();
    clip = clip ? clip->Intersect(r) : r;
  }
  return clip;
}

}  // namespace bs
