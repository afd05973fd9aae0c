#pragma once

#include "engine/core/object_ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace bs {

class RectTransform;

// A value between minValue and maxValue that the player sets by pressing or dragging along
// the slider (the speed throttle, the button size and aim sensitivity settings). The value
// is always kept within the range; with wholeNumbers it is rounded to an integer.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom };

  float minValue() const { return min_value_; }
  float maxValue() const { return max_value_; }
  // The value is clamped again into the new range (and listeners told if it changed).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_numbers_; }
  void SetWholeNumbers(bool on);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); listeners are told only when it changes.
  // Non-finite values are refused.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as a fraction 0..1 of the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  UiEvent<float>& onValueChanged() { return on_value_changed_; }

  // The bar that grows with the value, and the knob that moves along the slider.
  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);
  RectTransform* fillRect() const;
  RectTransform* handleRect() const;
  // The rectangle in which a pointer position maps to a value: the handle's parent, else the
  // fill's parent, else the slider itself.
  RectTransform* trackRect() const;
  // The screen point that corresponds to a value (for tests and hints).
  Vec2 ScreenPointForValue(float v) const;

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(Vec2 screen_point);
  bool vertical() const;
  bool reversed() const;

  float min_value_ = 0.0f;
  float max_value_ = 1.0f;
  bool whole_numbers_ = false;
  Direction direction_ = Direction::kLeftToRight;
  float value_ = 0.0f;
  UiEvent<float> on_value_changed_;
  Ref<RectTransform> fill_rect_;
  Ref<RectTransform> handle_rect_;
};

}  // namespace bs
