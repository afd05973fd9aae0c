#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace bs {

class RectTransform;

// A view onto content larger than itself (the chat log). Dragging moves the content within
// its bounds, never past an edge. Normalized positions: vertical 0 shows the bottom of the
// content and 1 its top; horizontal 0 its left edge and 1 its right edge.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  RectTransform* content() const;
  void SetContent(RectTransform* content);
  // The visible area; the scroll view's own rectangle when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport);
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  // Canvas units moved per step of the mouse wheel.
  float scrollSensitivity() const { return scroll_sensitivity_; }
  void SetScrollSensitivity(float s) { scroll_sensitivity_ = s; }

  // Along an axis where the content fits inside the view, the value last set is kept and the
  // content does not move.
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 v);
  UiEvent<Vec2>& onValueChanged() { return on_value_changed_; }
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void OnDisable() override { dragging_ = false; }

 private:
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float v);
  // How far the content reaches past the view along an axis (canvas units), and its current
  // lower edge relative to the view's.
  bool Overflow(int axis, float* hidden, float* low_gap) const;
  // Moves the content by a canvas-unit offset, kept within its bounds.
  void MoveContent(Vec2 canvas_offset);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  float scroll_sensitivity_ = 1.0f;
  Vec2 kept_position_{0, 1};
  bool dragging_ = false;
  Vec2 last_pointer_;
  UiEvent<Vec2> on_value_changed_;
};

}  // namespace bs
