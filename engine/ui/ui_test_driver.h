#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/key_code.h"
#include "engine/math/vec2.h"

namespace bs {

class GameObject;
class Input;
class World;

// Drives a World's interface the way a player would, for headless tests: every action is
// touches, keys or text given to the World's input, and the World is stepped one frame after
// each of them, so widgets see exactly what a real finger would make them see. Actions on an
// object by name press its centre (or, where the centre shows only a label, the first part of
// it that takes pointers). They return false (with lastError()) when the object is not found,
// not active, has no rectangle, or is covered there by another widget; nothing is touched then.
class UiTestDriver {
 public:
  // The World needs an Input system (ui::InstallUiSystems adds it).
  explicit UiTestDriver(World& world, float frame_time = 1.0f / 60.0f);

  // Which finger the driver uses (default 0).
  void SetFingerId(int finger_id) { finger_id_ = finger_id; }
  int fingerId() const { return finger_id_; }
  const std::string& lastError() const { return last_error_; }

  // The centre of an active object's rectangle in screen pixels, if it has one.
  std::optional<Vec2> CenterOf(std::string_view name);
  // Where a press would reach the object (or one of its children), if anywhere.
  std::optional<Vec2> PressPoint(std::string_view name);
  bool IsPressable(std::string_view name);

  // Finger down and up at a screen point (two frames).
  void TapAt(Vec2 point);
  // Tap at the centre of the named object.
  bool Click(std::string_view name);
  // Finger down on the named object (one frame) and, later, up again where it went down.
  bool PressDown(std::string_view name);
  void Release();
  // Down at from, moves in steps to to (one frame each), up at to.
  void DragFromTo(Vec2 from, Vec2 to, int steps = 5);
  // Drag the named object from its centre by a screen offset.
  bool Drag(std::string_view name, Vec2 offset, int steps = 5);
  // Drag the named object from its centre to a screen point.
  bool DragTo(std::string_view name, Vec2 to, int steps = 5);
  // Press the slider of that name where its track shows the value, and let go.
  bool SetSlider(std::string_view name, float value);
  // Focus the input field of that name, type the text (one frame) and, with submit, press
  // Return to end the editing.
  bool Type(std::string_view name, std::string_view text, bool submit = true);
  // Open the drop-down of that name and click its option.
  bool ChooseOption(std::string_view name, int index);
  // Key down (one frame) and up (one frame).
  void PressKey(KeyCode key);
  void Frames(int count = 1);

 private:
  GameObject* Find(std::string_view name);
  bool Reachable(GameObject& object, Vec2 point);
  bool Fail(std::string message);

  World& world_;
  Input& input_;
  float frame_time_;
  int finger_id_ = 0;
  std::optional<Vec2> held_at_;
  std::string last_error_;
};

}  // namespace bs
