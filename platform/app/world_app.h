#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/app/app_description.h"
#include "platform/app/background_pause.h"

namespace bs {

class World;

// When a run ends by itself (besides a quit request from the platform or the game quitting).
struct LoopLimits {
  // Frames to run; negative for no limit.
  std::int64_t frames = -1;
  // Real seconds to run; negative for no limit.
  double seconds = -1.0;
  // Asked after every frame whether the program was told from outside to end (a signal); when
  // it says yes that frame is the last one. None: only the limits above, the platform and the
  // game end the run.
  std::function<bool()> stop;
};

// Draws a frame into the framebuffer of the given size; last is true for the final frame of the
// run (before it is shown), so a caller can read it back.
using DrawFrame = std::function<void(World& world, int width, int height, bool last)>;

// What the app does besides stepping and drawing the World.
struct WorldAppHooks {
  // Called for every frame that has a framebuffer to draw into.
  DrawFrame draw;
  // After every frame's step and drawing (the sound device brought up to date).
  std::function<void(World& world)> after_frame;
  // Told after the World's components when the app goes to the background and comes back.
  PauseHook on_pause;
  // After the last frame; the program's exit code. None: 0.
  std::function<int(World& world)> end;
};

// The game's side of the platform's loop for one World: each frame one World step with the
// platform's time, the frame drawn, and whether it was the last: the limits reached, the game
// quitting, or the platform asking to quit. Going to the background reaches the World's
// components and then the on_pause hook (BackgroundPause). Nothing here waits: the platform
// paces the frames.
class WorldApp {
 public:
  WorldApp(World& world, LoopLimits limits, WorldAppHooks hooks);
  WorldApp(const WorldApp&) = delete;
  WorldApp& operator=(const WorldApp&) = delete;

  // The callbacks for a platform's loop; they refer to this app, which outlives the run.
  AppDescription Describe();
  // Frames run so far.
  std::int64_t frames() const { return frames_; }

 private:
  using Clock = std::chrono::steady_clock;

  Input* AttachedInput();
  bool Init();
  bool Frame(const AppFrame& frame);
  void Event(AppEvent event);
  int Shutdown();
  bool Last() const;

  World& world_;
  LoopLimits limits_;
  WorldAppHooks hooks_;
  BackgroundPause background_;
  Clock::time_point start_;
  std::int64_t frames_ = 0;
  bool quit_requested_ = false;
};

}  // namespace bs
