#pragma once

#include <cstdint>
#include <functional>

#include "platform/window/background_pause.h"

namespace bs {

class AudioDevice;
class GameWindow;
class World;

// When a windowed run ends by itself (besides the window being closed or the game quitting).
struct LoopLimits {
  // Frames to run; negative for no limit.
  std::int64_t frames = -1;
  // Real seconds to run; negative for no limit.
  double seconds = -1.0;
  // Asked after every frame whether the program was told from outside to end (a signal); when
  // it says yes that frame is the last one. None: only the limits above, the window and the
  // game end the run.
  std::function<bool()> stop;
};

// Draws a frame into the window's framebuffer of the given size; last is true for the final
// frame of the run (before it is shown), so a caller can read it back.
using DrawFrame = std::function<void(World& world, int width, int height, bool last)>;

// The native main loop: events into the World's Input, one World step with the real time the
// previous frame took, the frame drawn and shown, the sound device brought up to date. A
// minimised window sends the app to the background (BackgroundPause): the World's components
// and then on_pause hear of it, and again when it is restored. Returns the number of frames run.
std::int64_t RunMainLoop(World& world, GameWindow& window, AudioDevice* audio,
                         const LoopLimits& limits, const DrawFrame& draw,
                         const PauseHook& on_pause = nullptr);

}  // namespace bs
