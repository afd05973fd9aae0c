/*
 * Turns a finger drag on the screen into a turn of the camera pivot around the showcase ship. Each
 * frame Drag first notes the new touches that landed on widgets, then lets one moving finger take
 * hold of the view, and last adds that finger's movement to the two angles. The drag ends when the
 * finger lifts, drops out of the touch list or the pivot is gone.
 */
#include "game/menus/main_menu_ship.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/event_system.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"

namespace bs {
namespace {

// Pivot angles read above this are negative angles (350 is -10).
constexpr float kNegativeAngleFrom = 300.0f;

// The limits in Drag are signed, so a start angle of 350 left unchanged would be clamped to
// MaxRotY and the view would jump to that side.
float Signed(float degrees) {
  return degrees > kNegativeAngleFrom ? degrees - 360.0f : degrees;
}

bool OverWidget(const World& world, Vec2 point) {
  const EventSystem* events = world.FindSystem<EventSystem>();
  return events != nullptr && events->IsPointerOverUI(point);
}

}  // namespace

void MainMenuShip::OnEnable() {
  Sensitivity = SecurePrefs::GetFloat(world(), pref_keys::kAIM_SENSITIVITY);
}

void MainMenuShip::Update() {
  Drag();
}

void MainMenuShip::Drag() {
  const Input* input = world().FindSystem<Input>();
  if (input == nullptr) return;
  const std::vector<Touch>& touches = input->touches();
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::kBegan && OverWidget(world(), touch.position)) {
      // The id is kept because the finger may slide off the widget before it moves, and a test of
      // its position alone would then let it turn the view.
      on_widgets_.insert(touch.fingerId);
    }
  }
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::kMoved) {
      // A finger that came down or starts moving over a menu widget works the widget, not the
      // view, for as long as it stays down.
      if (!buttonDown && on_widgets_.count(touch.fingerId) == 0 &&
          !OverWidget(world(), touch.position)) {
        // Makes the block below read the pivot's angles afresh, so the view goes on from where it
        // stands.
        setGunStartRot = true;
        buttonDown = true;
        movingTouchId = touch.fingerId;
      }
    } else if (touch.phase == TouchPhase::kEnded || touch.phase == TouchPhase::kCanceled) {
      if (buttonDown && touch.fingerId == movingTouchId) buttonDown = false;
      // An id left in the set would bar a later touch with the same id from turning the view.
      on_widgets_.erase(touch.fingerId);
    }
  }
  if (!buttonDown) return;
  bool listed = false;
  // The place in the list can shift when other fingers come or go, so it is looked up by id each
  // frame.
  for (std::size_t i = 0; i < touches.size(); ++i) {
    if (touches[i].fingerId == movingTouchId) {
      movingIndex = static_cast<int>(i);
      listed = true;
      break;
    }
  }
  GameObject* pivot_object = CameraPivot.get();
  if (!listed || pivot_object == nullptr) {
    buttonDown = false;
    return;
  }
  const Touch& dragging = input->GetTouch(movingIndex);
  Transform& pivot = pivot_object->transform();
  if (setGunStartRot) {
    const Vec3 start = pivot.localEulerAngles();
    rotationX = Signed(start.x);
    rotationY = Signed(start.y);
    shipOffsetRotY = transform().eulerAngles().y;
    oldTouchPos = dragging.position;
    setGunStartRot = false;
  }
  const float height = static_cast<float>(input->screenHeight());
  const Vec2 moved = dragging.position - oldTouchPos;
  // Movement counts in hundredths of the screen height, whatever the resolution. With Sensitivity
  // 0.5, 108 pixels on a screen 1080 high give d = 5 and, multiplied once more below, a turn of
  // 2.5 degrees.
  const Vec2 d{Sensitivity * (moved.x / height * 100.0f),
               Sensitivity * (moved.y / height * 100.0f)};
  rotationY = Mathf::Clamp(rotationY + Sensitivity * d.x, -MaxRotY, MaxRotY);
  // MaxNegRotX is the lower limit as it stands, with its own sign, unlike MaxRotY, which is
  // negated for the other side.
  rotationX = Mathf::Clamp(rotationX - Sensitivity * d.y, MaxNegRotX, MaxPosRotX);
  oldTouchPos = dragging.position;

  pivot.SetLocalEulerAngles({rotationX, rotationY, 0.0f});
  // For this pivot the ship's own turn since the drag began is taken out of the world yaw: if the
  // ship went from 10 to 15 degrees, 5 are subtracted.
  if (pivot_object->name() == kDeckPivotName) {
    pivot.SetEulerAngles(pivot.eulerAngles() -
                         Vec3{0.0f, transform().eulerAngles().y - shipOffsetRotY, 0.0f});
  }
}

}  // namespace bs
