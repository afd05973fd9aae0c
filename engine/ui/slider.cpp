/*
 * Keeps a number within a range and mirrors it in the anchors of an optional fill and handle.
 * Changes to the limits, the rounding and the value meet in Set(), which clamps, stores, redraws
 * and then notifies. Pointer input takes the opposite way to drawing: a screen point becomes a
 * fraction of the track, then a value.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace bs {

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  min_value_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  max_value_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  whole_numbers_ = on;
  Set(value_, true);
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  float low = std::min(min_value_, max_value_);
  float high = std::max(min_value_, max_value_);
  v = Mathf::Clamp(v, low, high);
  return whole_numbers_ ? std::nearbyint(v) : v;
}

// The visuals are redrawn even when the value stays the same, because a new limit shifts its
// fraction: 5 lies at 0.5 in 0..10 but at 0.25 in 0..20. The value is stored before the listeners
// run, so they read the new one from value().
void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  float clamped = Clamp(v);
  bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  if (changed && notify) on_value_changed_.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal limits leave no span to divide by, so the fraction is defined as 0.
  if (min_value_ == max_value_) return 0.0f;
  return Mathf::InverseLerp(min_value_, max_value_, value_);
}

void Slider::SetNormalizedValue(float t) {
  if (!std::isfinite(t)) return;
  SetValue(Mathf::Lerp(min_value_, max_value_, t));
}

void Slider::SetFillRect(RectTransform* rect) {
  fill_rect_ = Ref<RectTransform>(rect);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_rect_ = Ref<RectTransform>(rect);
  UpdateVisuals();
}

bool Slider::vertical() const {
  return direction_ == Direction::kBottomToTop || direction_ == Direction::kTopToBottom;
}

bool Slider::reversed() const {
  return direction_ == Direction::kRightToLeft || direction_ == Direction::kTopToBottom;
}

// The fill stretches from the slider's start to the value; the handle's anchors sit at the
// value, so both follow any resize of the slider.
void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = vertical() ? 1 : 0;
  auto set_axis = [axis](Vec2 v, float value) {
    (axis == 0 ? v.x : v.y) = value;
    return v;
  };
  if (RectTransform* fill = fill_rect_.get()) {
    Vec2 min = fill->anchorMin();
    Vec2 max = fill->anchorMax();
    // With t = 0.25 a reversed fill spans 0.75..1 and a normal one 0..0.25. Anchors on the other
    // axis are passed through unchanged.
    if (reversed()) {
      min = set_axis(min, 1.0f - t);
      max = set_axis(max, 1.0f);
    } else {
      min = set_axis(min, 0.0f);
      max = set_axis(max, t);
    }
    fill->SetAnchors(min, max);
  }
  // Both anchors meet at one point, so the handle's length along this axis comes from its size
  // delta alone.
  if (RectTransform* handle = handle_rect_.get()) {
    float at = reversed() ? 1.0f - t : t;
    handle->SetAnchors(set_axis(handle->anchorMin(), at), set_axis(handle->anchorMax(), at));
  }
}

// The handle's anchors are fractions of its parent, so measuring the pointer against that same
// parent keeps the handle under the pointer.
RectTransform* Slider::trackRect() const {
  if (RectTransform* handle = handle_rect_.get(); handle != nullptr && handle->parentRect()) {
    return handle->parentRect();
  }
  if (RectTransform* fill = fill_rect_.get(); fill != nullptr && fill->parentRect()) {
    return fill->parentRect();
  }
  return GetComponent<RectTransform>();
}

Vec2 Slider::ScreenPointForValue(float v) const {
  RectTransform* track = trackRect();
  if (track == nullptr) return {};
  Rect r = track->screenRect();
  // The value is clamped first, so one outside the range maps to an end of the track. The flip for
  // reversed directions matches the one in SetFromPointer().
  float t = min_value_ == max_value_ ? 0.0f : Mathf::InverseLerp(min_value_, max_value_, Clamp(v));
  if (reversed()) t = 1.0f - t;
  Vec2 c = r.center();
  return vertical() ? Vec2{c.x, r.y + r.height * t} : Vec2{r.x + r.width * t, c.y};
}

void Slider::SetFromPointer(Vec2 screen_point) {
  RectTransform* track = trackRect();
  if (track == nullptr) return;
  Rect r = track->screenRect();
  float length = vertical() ? r.height : r.width;
  // Guards the division below against a track with no length; the value then stays as it is.
  if (length <= 0.0f) return;
  // On a track starting at x = 100 with width 200, a pointer at 150 gives 0.25, or 0.75 when
  // reversed; one at 400 is held to 1, so a drag may run past the ends.
  float t = vertical() ? (screen_point.y - r.y) / length : (screen_point.x - r.x) / length;
  t = Mathf::Clamp01(t);
  if (reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.position);
}

// The press has already set the value, so the drag should follow at once instead of waiting for
// the pointer to travel some distance.
void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  data.useDragThreshold = false;
}

RectTransform* Slider::fillRect() const {
  return fill_rect_.get();
}
RectTransform* Slider::handleRect() const {
  return handle_rect_.get();
}

}  // namespace bs
