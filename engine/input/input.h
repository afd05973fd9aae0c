#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/input/key_code.h"
#include "engine/input/press_tracker.h"
#include "engine/input/touch.h"
#include "engine/math/vec2.h"

namespace bs {

// The World's touches, mouse, keys, typed text and screen size for the current frame.
// The platform layer and tests report what happened between frames (Inject...); at the start
// of each frame the reports become this frame's state, which stays fixed for the whole frame.
// Screen positions are pixels from the bottom-left corner, Y up.
class Input : public WorldSystem {
 public:
  static constexpr int kMouseButtonCount = 3;
  // The finger id of the touch that the mouse's left button makes when it simulates touches.
  static constexpr int kMouseTouchFingerId = 0;

  Input() = default;
  Input(int screen_width, int screen_height);

  // Touches of this frame, in the order the fingers went down.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // A touch with finger id -1 and phase Canceled when index is out of range.
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // Nothing when that finger is not on the screen this frame.
  const Touch* FindTouch(int finger_id) const;

  Vec2 mousePosition() const { return mouse_position_; }
  Vec2 mouseDelta() const { return mouse_delta_; }
  Vec2 mouseScrollDelta() const { return scroll_delta_; }
  // Whether a mouse ever reported anything (a desktop window, not a phone).
  bool mousePresent() const { return mouse_present_; }
  // Buttons 0 (left), 1 (right), 2 (middle).
  bool GetMouseButtonDown(int button) const { return mouse_.Down(button); }
  bool GetMouseButton(int button) const { return mouse_.Held(button); }
  bool GetMouseButtonUp(int button) const { return mouse_.Up(button); }

  bool GetKeyDown(KeyCode key) const { return keys_.Down(static_cast<int>(key)); }
  bool GetKey(KeyCode key) const { return keys_.Held(static_cast<int>(key)); }
  bool GetKeyUp(KeyCode key) const { return keys_.Up(static_cast<int>(key)); }
  bool anyKey() const { return keys_.AnyHeld() || mouse_.AnyHeld(); }
  bool anyKeyDown() const { return keys_.AnyDown() || mouse_.AnyDown(); }
  // Text typed this frame (UTF-8), as the device's keyboard delivered it.
  const std::string& inputString() const { return input_string_; }

  int screenWidth() const { return screen_width_; }
  int screenHeight() const { return screen_height_; }
  Vec2 screenSize() const {
    return {static_cast<float>(screen_width_), static_cast<float>(screen_height_)};
  }
  // Sizes below 1 pixel are refused.
  void SetScreenSize(int width, int height);

  // A finger went down (Began), moved (Moved), lifted (Ended) or was taken away by the system
  // (Canceled). A move of a finger that is not down counts as its going down; an end of an
  // unknown finger and reports at non-finite positions are ignored. Stationary is never
  // reported: a touch that did not move becomes Stationary by itself.
  void InjectTouch(int finger_id, TouchPhase phase, Vec2 position);
  void InjectMousePosition(Vec2 position);
  void InjectMouseButton(int button, bool down);
  void InjectMouseScroll(Vec2 delta);
  void InjectKey(KeyCode key, bool down);
  void InjectText(std::string_view utf8);
  // The app went to the background: every finger is canceled and every button and key
  // released in the next frame.
  void InjectFocusLost();

  // A desktop window without a touch screen: the left mouse button also makes a touch.
  void SetMouseSimulatesTouch(bool on) { mouse_simulates_touch_ = on; }
  bool mouseSimulatesTouch() const { return mouse_simulates_touch_; }

  void OnFrameBegin() override;

 private:
  struct TouchReport {
    int finger_id;
    TouchPhase phase;
    Vec2 position;
  };

  void AdvanceTouches();
  Touch* FindLiveTouch(int finger_id);

  std::vector<Touch> touches_;
  std::vector<int> began_this_frame_;
  std::vector<TouchReport> pending_touches_;
  Touch no_touch_;

  PressTracker mouse_;
  PressTracker keys_;
  Vec2 mouse_position_;
  Vec2 pending_mouse_position_;
  Vec2 mouse_delta_;
  Vec2 scroll_delta_;
  Vec2 pending_scroll_;
  bool mouse_present_ = false;
  bool mouse_simulates_touch_ = false;
  bool mouse_touch_down_ = false;  // the left button's touch, as reported so far

  std::string input_string_;
  std::string pending_text_;

  int screen_width_ = 1280;
  int screen_height_ = 720;
};

}  // namespace bs
