#pragma once

#include <functional>

namespace bs {

class Input;

// What the platform tells the app between frames, besides the player's input.
enum class AppEvent {
  // The player closed the window.
  kQuitRequested,
  // The app went to the background (a minimised window, a hidden page) ...
  kSuspended,
  // ... and came back.
  kResumed,
};

// What the platform hands the app for one frame.
struct AppFrame {
  // Seconds since the previous frame; the first frame counts as one of 60 a second.
  float dt = 0.0f;
  // The framebuffer to draw into, in pixels; 0 when there is nothing to draw into (no window, or
  // a minimised one).
  int width = 0;
  int height = 0;
};

// The game as the platform runs it. The platform owns the loop, natively a loop that blocks, in
// a browser the page's frame callback, and calls back: init once, then frame once a frame, with
// events delivered between frames, until frame says it was the last; then shutdown once, after
// a frame shown or after an init that had nothing to run. No callback may block or sleep: the
// platform paces the frames.
struct AppDescription {
  // Where a platform with a mouse, keys or a touch screen puts the player's input; asked once,
  // before init. Platforms without input never ask.
  std::function<Input*()> input;
  // Before the first frame; false when there is nothing to run.
  std::function<bool()> init;
  // One frame; false when it was the last one, which the platform still shows.
  std::function<bool(const AppFrame& frame)> frame;
  std::function<void(AppEvent event)> event;
  // After the last frame; the program's exit code.
  std::function<int()> shutdown;
};

}  // namespace bs
