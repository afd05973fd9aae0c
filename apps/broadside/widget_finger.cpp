#include "apps/broadside/widget_finger.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_test_driver.h"

namespace bs {

bool WidgetFinger::TapDown(World& world, std::string_view name) {
  Input* input = world.FindSystem<Input>();
  if (input == nullptr) {
    why_ = "this scene takes no touches";
    return false;
  }
  // The driver finds where a press reaches the widget; the finger itself goes through the
  // frame loop's input like a player's.
  UiTestDriver locator(world);
  std::optional<Vec2> point = locator.PressPoint(name);
  if (!point) {
    why_ = locator.lastError();
    return false;
  }
  input->InjectTouch(kFingerId, TouchPhase::kBegan, *point);
  down_at_ = point;
  return true;
}

void WidgetFinger::Lift(World& world) {
  if (!down_at_) return;
  if (Input* input = world.FindSystem<Input>()) {
    input->InjectTouch(kFingerId, TouchPhase::kEnded, *down_at_);
  }
  down_at_.reset();
}

}  // namespace bs
