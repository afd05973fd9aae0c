/*
 * Scrolls content behind a view by shifting the content's anchored position. Overflow measures
 * both rectangles in canvas units on one axis, and reading, setting and moving the position all
 * work from its two results. Drags and the wheel go through MoveContent, which clamps the
 * movement, while SetNormalizedPosition jumps to a share of the hidden length. A drag needs
 * OnBeginDrag first, since each step is measured from the pointer position remembered before.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace bs {
namespace {

float& Axis(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Axis(const Rect& r, int axis, bool max) {
  if (axis == 0) return max ? r.xMax() : r.xMin();
  return max ? r.yMax() : r.yMin();
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* view = viewport_.get()) return view;
  return GetComponent<RectTransform>();
}

bool ScrollRect::Overflow(int axis, float* hidden, float* low_gap) const {
  RectTransform* content = content_.get();
  RectTransform* view = viewport();
  // The outputs are left unset here, so callers start them at zero and use them only on a true
  // result.
  if (content == nullptr || view == nullptr) return false;
  Rect c = content->canvasRect();
  Rect v = view->canvasRect();
  *hidden =
      (Axis(c, axis, true) - Axis(c, axis, false)) - (Axis(v, axis, true) - Axis(v, axis, false));
  *low_gap = Axis(v, axis, false) - Axis(c, axis, false);
  // Content from -50 to 250 in a view from 0 to 100 has 200 hidden and a low gap of 50, a
  // normalized position of 0.25.
  return *hidden > 0.0f;
}

float ScrollRect::NormalizedPosition(int axis) const {
  float hidden = 0.0f;
  float low_gap = 0.0f;
  Vec2 kept = kept_position_;
  // Content that fits has no position to measure, so the last one set is returned; this also
  // avoids dividing by zero.
  if (!Overflow(axis, &hidden, &low_gap)) return Axis(kept, axis);
  return Mathf::Clamp01(low_gap / hidden);
}

Vec2 ScrollRect::normalizedPosition() const {
  return {NormalizedPosition(0), NormalizedPosition(1)};
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
  // The axes move one after the other, so listeners can be told twice, the first time with the old
  // y.
  SetNormalizedPosition(0, v.x);
  SetNormalizedPosition(1, v.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float v) {
  if (!std::isfinite(v)) return;
  v = Mathf::Clamp01(v);
  // Remembered before the overflow check, so the value is kept even when there is nothing to
  // scroll yet.
  Axis(kept_position_, axis) = v;
  float hidden = 0.0f;
  float low_gap = 0.0f;
  if (!Overflow(axis, &hidden, &low_gap)) return;
  // With a low gap of 50, 200 hidden and v at 0.5, the offset is -50, which brings the gap to 100.
  Vec2 offset;
  // The content's lower edge goes to v * hidden below the view's lower edge.
  Axis(offset, axis) = low_gap - v * hidden;
  RectTransform* content = content_.get();
  // The anchored position is in the parent's units, so canvas offsets are divided by the parent's
  // scale.
  Vec2 scale =
      content->parentRect() != nullptr ? content->parentRect()->canvasScale() : Vec2::one();
  if (scale.x == 0.0f || scale.y == 0.0f) return;
  content->SetAnchoredPosition(content->anchoredPosition() +
                               Vec2{offset.x / scale.x, offset.y / scale.y});
  on_value_changed_.Invoke(normalizedPosition());
}

void ScrollRect::MoveContent(Vec2 canvas_offset) {
  RectTransform* content = content_.get();
  if (content == nullptr) return;
  Vec2 allowed;
  for (int axis = 0; axis < 2; ++axis) {
    bool enabled = axis == 0 ? horizontal_ : vertical_;
    float hidden = 0.0f;
    float low_gap = 0.0f;
    if (!enabled || !Overflow(axis, &hidden, &low_gap)) continue;
    // low_gap must stay within 0..hidden: the content always covers the view.
    float wanted = low_gap - Axis(canvas_offset, axis);
    // With a low gap of 50 and an offset of 80, the wanted -30 becomes 0 and the content moves
    // only 50.
    float kept = Mathf::Clamp(wanted, 0.0f, hidden);
    Axis(allowed, axis) = low_gap - kept;
  }
  // Listeners hear nothing when the content is already at its limit.
  if (allowed == Vec2::zero()) return;
  Vec2 scale =
      content->parentRect() != nullptr ? content->parentRect()->canvasScale() : Vec2::one();
  if (scale.x == 0.0f || scale.y == 0.0f) return;
  content->SetAnchoredPosition(content->anchoredPosition() +
                               Vec2{allowed.x / scale.x, allowed.y / scale.y});
  on_value_changed_.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  dragging_ = true;
  // Starts from the current position, not the press position, so the content does not jump by the
  // distance moved before the drag began.
  last_pointer_ = data.position;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_) return;
  RectTransform* view = viewport();
  // At 2 pixels per unit, a move of 30 pixels shifts the content by 15 units.
  float per_pixel = view != nullptr ? 1.0f / view->pixelsPerUnit() : 1.0f;
  MoveContent((data.position - last_pointer_) * per_pixel);
  // Updated even when the move was clamped, so turning back at an edge scrolls at once.
  last_pointer_ = data.position;
}

void ScrollRect::OnEndDrag(PointerEventData& /*data*/) {
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  Vec2 delta = data.scrollDelta;
  // The wheel turned up brings the upper part of the content into view.
  MoveContent(Vec2{-delta.x, -delta.y} * scroll_sensitivity_);
}

RectTransform* ScrollRect::content() const {
  return content_.get();
}
void ScrollRect::SetContent(RectTransform* content) {
  content_ = Ref<RectTransform>(content);
}
void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = Ref<RectTransform>(viewport);
}

}  // namespace bs
