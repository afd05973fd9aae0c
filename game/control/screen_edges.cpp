/*
 * Re-anchors centred widgets to the sides they lie near, and shifts each position by the distance
 * its anchor moved, so the layout is unchanged at the reference size.
 */
#include "game/control/screen_edges.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace bs {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

// 0 or 1 for the side that the offset from the middle lies near, else the middle.
float NearSide(float offset, float half) {
  if (std::fabs(offset) <= half * 0.5f) return 0.5f;
  return offset < 0.0f ? 0.0f : 1.0f;
}

bool FillsParent(const RectTransform& rect) {
  return rect.anchorMin() == Vec2{0, 0} && rect.anchorMax() == Vec2{1, 1} &&
         rect.offsetMin() == Vec2{0, 0} && rect.offsetMax() == Vec2{0, 0};
}

}  // namespace

void AnchorToNearEdges(GameObject& screen, Vec2 reference) {
  const Vec2 half = reference * 0.5f;
  for (Transform* child : screen.transform().children()) {
    auto* rect = child->gameObject().GetComponent<RectTransform>();
    if (rect == nullptr) continue;
    if (FillsParent(*rect)) {
      AnchorToNearEdges(child->gameObject(), reference);
      continue;
    }
    if (rect->anchorMin() != kCentre || rect->anchorMax() != kCentre) continue;
    const Vec2 at = rect->anchoredPosition();
    const Vec2 anchor{NearSide(at.x, half.x), NearSide(at.y, half.y)};
    rect->SetAnchors(anchor, anchor);
    // On a reference width of 1920, a widget at x = 800 is past 480, so its anchor becomes 1 and
    // its position 800 - 960 = -160, measured from the right edge.
    rect->SetAnchoredPosition(
        {at.x - (anchor.x - 0.5f) * reference.x, at.y - (anchor.y - 0.5f) * reference.y});
  }
}

}  // namespace bs
