/*
 * Lets the player place and scale a button and keeps the result in SecurePrefs. Start has to run
 * first: it takes the key from the object's name and records the canvas size and unscaled button
 * size that OnDrag and ChangeSize work with. The place is stored per key, at Start and after each
 * drag, while the scale is a single setting without a key, written only by EndChangeSize.
 */
#include "game/control/drag_buttons.h"

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/control/default_button_place.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"

namespace bs {

float DragButtons::ValueX() const {
  return SecurePrefs::GetFloat(world(), pref_keys::ButtonPositionKeyName(Key, 'x'),
                               pref_keys::kButtonPositionDefault);
}

void DragButtons::SetValueX(float value) {
  SecurePrefs::SetFloat(world(), pref_keys::ButtonPositionKeyName(Key, 'x'), value);
}

float DragButtons::ValueY() const {
  return SecurePrefs::GetFloat(world(), pref_keys::ButtonPositionKeyName(Key, 'y'),
                               pref_keys::kButtonPositionDefault);
}

void DragButtons::SetValueY(float value) {
  SecurePrefs::SetFloat(world(), pref_keys::ButtonPositionKeyName(Key, 'y'), value);
}

RectTransform* DragButtons::Rect() const {
  return GetComponent<RectTransform>();
}

void DragButtons::Start() {
  Key = gameObject().name();
  RectTransform* rect = Rect();
  if (rect == nullptr) return;
  Canvas* canvas = GetComponentInParent<Canvas>();
  offSet = canvas != nullptr ? canvas->size() : Vec2{};
  // Read before scaling, because ChangeSize multiplies this base; starting from an already scaled
  // size would compound the factor.
  const Vec2 layout = rect->size();
  // An x equal to the default marks a button that has no stored place; y is not tested.
  if (ValueX() != pref_keys::kButtonPositionDefault) {
    rect->SetAnchoredPosition({ValueX(), ValueY()});
  } else if (std::optional<Vec2> place = DefaultButtonPlace(Key, offSet, layout)) {
    rect->SetAnchoredPosition(*place);
  }
  rectSize = layout;
  size = SecurePrefs::GetFloat(world(), pref_keys::kBTN_SIZE);
  rect->SetSizeWithCurrentAnchors(rectSize * size);
  StorePosition();
}

void DragButtons::StorePosition() {
  if (RectTransform* rect = Rect()) {
    SetValueX(rect->anchoredPosition().x);
    SetValueY(rect->anchoredPosition().y);
  }
}

// Nothing to prepare, since OnDrag works from the pointer's absolute position.
void DragButtons::OnBeginDrag(PointerEventData& /*data*/) {}

void DragButtons::OnDrag(PointerEventData& data) {
  RectTransform* rect = Rect();
  if (rect == nullptr) return;
  rect->SetScreenPosition(data.position);
  const Vec2 scaled = rect->size();
  const Vec2 at = rect->anchoredPosition();
  // Half of the scaled button is kept free at each edge: on a canvas 1280 wide, a button 200 wide
  // may have x from -540 to 540.
  rect->SetAnchoredPosition(
      {Mathf::Clamp(at.x, scaled.x / 2 - offSet.x / 2, offSet.x / 2 - scaled.x / 2),
       Mathf::Clamp(at.y, scaled.y / 2 - offSet.y / 2, offSet.y / 2 - scaled.y / 2)});
}

void DragButtons::OnEndDrag(PointerEventData& /*data*/) {
  StorePosition();
}

void DragButtons::ChangeSize(float val) {
  size = val;
  if (RectTransform* rect = Rect()) rect->SetSizeWithCurrentAnchors(rectSize * val);
}

void DragButtons::EndChangeSize() {
  SecurePrefs::SetFloat(world(), pref_keys::kBTN_SIZE.name, size);
}

}  // namespace bs
