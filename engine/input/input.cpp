/*
 * Collects touch, mouse, key and text reports as pending state, which OnFrameBegin turns into what
 * the getters read. Touches pass through AdvanceTouches, while buttons and keys each have a
 * PressTracker. Reports that would hide an earlier change stay queued for a later frame. When the
 * mouse simulates touches, its left button feeds the same queue as the fingers.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace bs {
namespace {

// Each delta is a difference from the last position, so one NaN would spoil the following deltas
// too.
bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

bool IsOver(TouchPhase phase) {
  return phase == TouchPhase::kEnded || phase == TouchPhase::kCanceled;
}

}  // namespace

Input::Input(int screen_width, int screen_height) {
  SetScreenSize(screen_width, screen_height);
}

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return no_touch_;
  return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int finger_id) const {
  for (const Touch& touch : touches_) {
    if (touch.fingerId == finger_id) return &touch;
  }
  return nullptr;
}

// Also returns a touch that ended in this frame, so the caller has to check the phase.
Touch* Input::FindLiveTouch(int finger_id) {
  for (Touch& touch : touches_) {
    if (touch.fingerId == finger_id) return &touch;
  }
  return nullptr;
}

void Input::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) return;
  screen_width_ = width;
  screen_height_ = height;
}

void Input::InjectTouch(int finger_id, TouchPhase phase, Vec2 position) {
  if (phase == TouchPhase::kStationary || !Finite(position)) return;
  pending_touches_.push_back({finger_id, phase, position});
}

void Input::InjectMousePosition(Vec2 position) {
  if (!Finite(position)) return;
  mouse_present_ = true;
  pending_mouse_position_ = position;
  // Only a drag moves the touch. A hovering mouse must not report moves, because a move of an
  // unknown finger starts a touch.
  if (mouse_simulates_touch_ && mouse_touch_down_) {
    InjectTouch(kMouseTouchFingerId, TouchPhase::kMoved, position);
  }
}

void Input::InjectMouseButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtonCount) return;
  mouse_present_ = true;
  mouse_.Report(button, down);
  // Repeated reports of the same button state make no second touch. The touch starts at the latest
  // reported position, even if no frame has shown it yet.
  if (mouse_simulates_touch_ && button == 0 && down != mouse_touch_down_) {
    mouse_touch_down_ = down;
    InjectTouch(kMouseTouchFingerId, down ? TouchPhase::kBegan : TouchPhase::kEnded,
                pending_mouse_position_);
  }
}

void Input::InjectMouseScroll(Vec2 delta) {
  if (!Finite(delta)) return;
  pending_scroll_ += delta;
}

void Input::InjectKey(KeyCode key, bool down) {
  keys_.Report(static_cast<int>(key), down);
}

void Input::InjectText(std::string_view utf8) {
  pending_text_.append(utf8);
}

void Input::InjectFocusLost() {
  // A finger whose first report is still waiting here never appears, so it needs no cancel.
  pending_touches_.clear();
  for (const Touch& touch : touches_) {
    if (!IsOver(touch.phase)) {
      pending_touches_.push_back({touch.fingerId, TouchPhase::kCanceled, touch.position});
    }
  }
  mouse_.ReleaseAll();
  // A release that arrives after the focus loss then queues no end, and later mouse moves do not
  // start a new touch.
  mouse_touch_down_ = false;
  keys_.ReleaseAll();
  pending_text_.clear();
}

void Input::OnFrameBegin() {
  AdvanceTouches();
  mouse_.Advance();
  keys_.Advance();
  // The delta needs the old position, so it is taken before the next line overwrites it.
  mouse_delta_ = pending_mouse_position_ - mouse_position_;
  mouse_position_ = pending_mouse_position_;
  scroll_delta_ = pending_scroll_;
  pending_scroll_ = Vec2::zero();
  input_string_ = std::move(pending_text_);
  // A moved-from string has unspecified content, so it is emptied explicitly.
  pending_text_.clear();
}

// A finger that goes down shows as Began for one whole frame at its first position: later
// reports of that finger (moves, its end) wait for the next frame, as does a new touch of a
// finger that ended this frame. Moves within one frame add up; a move and an end in one
// frame show as an end with the whole movement as its delta.
void Input::AdvanceTouches() {
  // Touches that ended last frame have been shown once and go before new reports are applied,
  // which frees their finger ids.
  std::erase_if(touches_, [](const Touch& touch) { return IsOver(touch.phase); });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::kStationary;
    touch.deltaPosition = Vec2::zero();
  }
  began_this_frame_.clear();
  auto began_now = [this](int finger_id) {
    return std::find(began_this_frame_.begin(), began_this_frame_.end(), finger_id) !=
           began_this_frame_.end();
  };

  std::vector<TouchReport> deferred;
  // Once one report of a finger is deferred, its later ones must follow to keep their order.
  // Began, Moved and Ended queued together show as Began in this frame and as Ended, with the full
  // movement, in the next.
  std::unordered_set<int> blocked;
  for (const TouchReport& report : pending_touches_) {
    if (blocked.count(report.finger_id) != 0) {
      deferred.push_back(report);
      continue;
    }
    Touch* touch = FindLiveTouch(report.finger_id);
    bool ending = IsOver(report.phase);
    // Older ended touches were erased above, so this one ended during this loop. A second end for
    // it is dropped.
    if (touch != nullptr && IsOver(touch->phase)) {
      // The finger already ended this frame: a new touch with its id starts next frame.
      if (!ending) {
        blocked.insert(report.finger_id);
        deferred.push_back(report);
      }
      continue;
    }
    if (touch == nullptr) {
      if (ending) continue;
      touches_.push_back({report.finger_id, report.position, Vec2::zero(), TouchPhase::kBegan});
      began_this_frame_.push_back(report.finger_id);
      continue;
    }
    if (began_now(report.finger_id)) {
      blocked.insert(report.finger_id);
      deferred.push_back(report);
      continue;
    }
    Vec2 step = report.position - touch->position;
    // Moves from x = 10 to 13 and then to 18 give a delta of 8.
    touch->deltaPosition += step;
    touch->position = report.position;
    if (ending) {
      touch->phase = report.phase;
    } else if (step != Vec2::zero()) {
      // Moving away and back within one frame still shows as Moved, though the delta sums to zero.
      touch->phase = TouchPhase::kMoved;
    }
  }
  pending_touches_ = std::move(deferred);
}

}  // namespace bs
