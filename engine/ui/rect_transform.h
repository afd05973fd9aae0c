#pragma once

#include "engine/core/component.h"
#include "engine/math/vec2.h"
#include "engine/ui/rect.h"

namespace bs {

class Canvas;

// The rectangle of an interface element, laid out inside its parent's rectangle.
// The anchors (fractions of the parent's rectangle, min and max) give the reference area;
// sizeDelta is how much bigger the element is than that area; anchoredPosition places the
// pivot (a fraction of the element's own rectangle) relative to the anchors' pivot point.
// Units are those of the root canvas; the canvas maps them to screen pixels. The object's
// local scale (x, y) scales the element and everything below it about its pivot.
class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchor_min_; }
  Vec2 anchorMax() const { return anchor_max_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchored_position_; }
  Vec2 sizeDelta() const { return size_delta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max) { SetAnchorMin(min), SetAnchorMax(max); }
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // Corners relative to the anchors' corners: lower-left and upper-right.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Fills the parent: anchors at its corners, no offsets.
  void Stretch();

  // The parent element, or nothing at the top of an interface tree.
  RectTransform* parentRect() const;
  // The outermost canvas above (or on) this element, or nothing.
  Canvas* rootCanvas() const;

  // The element's rectangle relative to its pivot, in its own (unscaled) units.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Keeps the anchors and changes sizeDelta so that the rectangle has this size.
  void SetSizeWithCurrentAnchors(Vec2 size);

  // Where the element is on its root canvas (canvas units, origin at the canvas's lower-left).
  Rect canvasRect() const;
  // Where the element is on the screen, in pixels (origin lower-left). For an element of a
  // world-space canvas, canvas units from that canvas's lower-left corner; of no canvas,
  // units relative to the top element's anchor point.
  Rect screenRect() const;
  // The pivot's screen position in pixels.
  Vec2 screenPosition() const;
  // Moves the element (its anchoredPosition) so that its pivot lies at this screen point.
  void SetScreenPosition(Vec2 screen_point);
  // A screen point in this element's local units, relative to its pivot.
  Vec2 ScreenToLocal(Vec2 screen_point) const;
  // Canvas units per local unit along each axis (the product of the scales above).
  Vec2 canvasScale() const { return ToCanvas().scale; }
  // Screen pixels per canvas unit.
  float pixelsPerUnit() const;

 private:
  // canvas point = scale * local point + offset
  struct Space {
    Vec2 scale{1, 1};
    Vec2 offset;
  };
  Space ToCanvas() const;
  // The anchors' pivot point in the parent's local units, and the anchor area's size.
  void AnchorFrame(Vec2* reference, Vec2* area) const;

  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchored_position_;
  Vec2 size_delta_{100, 100};
};

}  // namespace bs
