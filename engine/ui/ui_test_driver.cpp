/*
 * Turns object names into screen points and plays touches, keys and text there, stepping the World
 * after each injection so that widgets have reacted before the next one. An action on a name first
 * looks for a point where a raycast reaches the object and injects nothing until it has one.
 * Lookups that fail store their reason through Fail, and the false or empty result travels up to
 * the caller. A finger held by PressDown is remembered until Release lifts it.
 */
#include "engine/ui/ui_test_driver.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tree.h"

namespace bs {

UiTestDriver::UiTestDriver(World& world, float frame_time)
    : world_(world), input_(world.System<Input>()), frame_time_(frame_time) {}

// Returns false so that a caller can store the reason and give up in one return statement. Success
// does not clear the message, so lastError() means something only right after a failure.
bool UiTestDriver::Fail(std::string message) {
  last_error_ = std::move(message);
  return false;
}

GameObject* UiTestDriver::Find(std::string_view name) {
  GameObject* object = world_.Find(name);
  if (object == nullptr) Fail("no active object named " + std::string(name));
  return object;
}

std::optional<Vec2> UiTestDriver::CenterOf(std::string_view name) {
  GameObject* object = Find(name);
  if (object == nullptr) return std::nullopt;
  RectTransform* rect = object->GetComponent<RectTransform>();
  if (rect == nullptr) {
    Fail(std::string(name) + " has no RectTransform");
    return std::nullopt;
  }
  return rect->screenRect().center();
}

bool UiTestDriver::Reachable(GameObject& object, Vec2 point) {
  std::optional<UiRaycastHit> hit = UiTree::Raycast(world_, point);
  if (!hit) return Fail(object.name() + " catches no pointer at its centre");
  // The raycast may hit a child, such as a graphic inside a button, so the walk climbs from the
  // hit object through its parents. Meeting the wanted object on the way counts as reaching it.
  for (Transform* t = &hit->gameObject->transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &object) return true;
  }
  return Fail(object.name() + " is covered by " + hit->gameObject->name());
}

std::optional<Vec2> UiTestDriver::PressPoint(std::string_view name) {
  std::optional<Vec2> center = CenterOf(name);
  if (!center) return std::nullopt;
  // CenterOf has just found this name, so the second lookup is not checked for null.
  GameObject& object = *world_.Find(name);
  if (Reachable(object, *center)) return center;
  // Each failed try in the loop overwrites last_error_. The reason noted for the centre is the
  // useful one, so it is kept here and put back if no part can be pressed.
  std::string why = last_error_;
  // Where the centre shows only a label, press the first part of the widget that takes
  // pointers (the box of a check box), as a player would.
  for (Graphic* graphic : object.GetComponentsInChildren<Graphic>()) {
    RectTransform* rect = graphic->rectTransform();
    if (!graphic->enabled() || !graphic->raycastTarget() || rect == nullptr) continue;
    Vec2 point = rect->screenRect().center();
    if (Reachable(object, point)) return point;
  }
  Fail(why);
  return std::nullopt;
}

bool UiTestDriver::IsPressable(std::string_view name) {
  return PressPoint(name).has_value();
}

void UiTestDriver::Frames(int count) {
  for (int i = 0; i < count; ++i) world_.Step(frame_time_);
}

void UiTestDriver::TapAt(Vec2 point) {
  input_.InjectTouch(finger_id_, TouchPhase::kBegan, point);
  Frames();
  input_.InjectTouch(finger_id_, TouchPhase::kEnded, point);
  Frames();
}

bool UiTestDriver::Click(std::string_view name) {
  std::optional<Vec2> point = PressPoint(name);
  if (!point) return false;
  TapAt(*point);
  return true;
}

bool UiTestDriver::PressDown(std::string_view name) {
  std::optional<Vec2> point = PressPoint(name);
  if (!point) return false;
  input_.InjectTouch(finger_id_, TouchPhase::kBegan, *point);
  held_at_ = point;
  Frames();
  return true;
}

void UiTestDriver::Release() {
  if (!held_at_) return;
  // The lift is sent with the finger id set at this moment, so the id must stay the same between
  // PressDown and Release.
  input_.InjectTouch(finger_id_, TouchPhase::kEnded, *held_at_);
  held_at_.reset();
  Frames();
}

void UiTestDriver::DragFromTo(Vec2 from, Vec2 to, int steps) {
  // At least one move is made, so the drag gets to its end while the finger is still down, even
  // when steps is zero or negative.
  steps = std::max(steps, 1);
  input_.InjectTouch(finger_id_, TouchPhase::kBegan, from);
  Frames();
  for (int i = 1; i <= steps; ++i) {
    // With 5 steps t runs 0.2, 0.4, 0.6, 0.8, 1.0: the start is left out because the finger went
    // down there, and the last move lands exactly on the end.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    input_.InjectTouch(finger_id_, TouchPhase::kMoved, Vec2::LerpUnclamped(from, to, t));
    Frames();
  }
  input_.InjectTouch(finger_id_, TouchPhase::kEnded, to);
  Frames();
}

bool UiTestDriver::Drag(std::string_view name, Vec2 offset, int steps) {
  std::optional<Vec2> from = PressPoint(name);
  if (!from) return false;
  DragFromTo(*from, *from + offset, steps);
  return true;
}

bool UiTestDriver::DragTo(std::string_view name, Vec2 to, int steps) {
  std::optional<Vec2> from = PressPoint(name);
  if (!from) return false;
  DragFromTo(*from, to, steps);
  return true;
}

bool UiTestDriver::SetSlider(std::string_view name, float value) {
  GameObject* object = Find(name);
  if (object == nullptr) return false;
  Slider* slider = object->GetComponent<Slider>();
  if (slider == nullptr) return Fail(std::string(name) + " is not a slider");
  // The value's point is usually not the centre, so PressPoint cannot be used and this point gets
  // its own reach check.
  Vec2 point = slider->ScreenPointForValue(value);
  if (!Reachable(*object, point)) return false;
  TapAt(point);
  return true;
}

bool UiTestDriver::Type(std::string_view name, std::string_view text, bool submit) {
  GameObject* object = Find(name);
  if (object == nullptr) return false;
  InputField* field = object->GetComponent<InputField>();
  if (field == nullptr) return Fail(std::string(name) + " is not an input field");
  // A field that already has the focus is not clicked again; otherwise the click must succeed
  // before any text is sent.
  if (!field->isFocused() && !Click(name)) return false;
  input_.InjectText(text);
  Frames();
  if (submit) PressKey(KeyCode::kReturn);
  return true;
}

bool UiTestDriver::ChooseOption(std::string_view name, int index) {
  GameObject* object = Find(name);
  if (object == nullptr) return false;
  Dropdown* dropdown = object->GetComponent<Dropdown>();
  if (dropdown == nullptr) return Fail(std::string(name) + " is not a drop-down");
  if (!dropdown->isExpanded() && !Click(name)) return false;
  // The item is asked for only after the opening click has had its frames. A bad index is
  // therefore reported with the click already made.
  GameObject* item = dropdown->ItemObject(index);
  if (item == nullptr) return Fail(std::string(name) + " has no option " + std::to_string(index));
  RectTransform* rect = item->GetComponent<RectTransform>();
  Vec2 point = rect->screenRect().center();
  if (!Reachable(*item, point)) return false;
  TapAt(point);
  return true;
}

void UiTestDriver::PressKey(KeyCode key) {
  input_.InjectKey(key, true);
  Frames();
  input_.InjectKey(key, false);
  Frames();
}

}  // namespace bs
