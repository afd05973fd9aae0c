/*
 * Runs the World in real time against a window until a limit, the window or the game ends the run.
 * A pass polls events, steps, draws, swaps and updates the sound, then measures the time that the
 * next step receives. Input and pause handler are attached to the window just for the length of
 * the call.
 */
#include "platform/window/main_loop.h"

#include <chrono>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "platform/window/audio_device.h"
#include "platform/window/game_window.h"

namespace bs {

std::int64_t RunMainLoop(World& world, GameWindow& window, AudioDevice* audio,
                         const LoopLimits& limits, const DrawFrame& draw,
                         const PauseHook& on_pause) {
  using Clock = std::chrono::steady_clock;
  Input* input = world.FindSystem<Input>();
  if (input == nullptr) input = &world.AddSystem<Input>();
  window.AttachInput(input);
  BackgroundPause background(world, on_pause);
  // The handler refers to the local background, so it must be cleared before this function
  // returns.
  window.SetPauseHandler([&](bool minimised) { background.SetMinimised(minimised); });

  const Clock::time_point start = Clock::now();
  Clock::time_point previous = start;
  // No frame has been measured yet, so the first step takes the default time.
  float dt = World::kDefaultFrameTime;
  std::int64_t frames = 0;
  while (!window.ShouldClose() && !world.quitRequested()) {
    // Tested before stepping, so a limit of 0 runs no frame.
    if (limits.frames >= 0 && frames >= limits.frames) break;
    window.PollEvents();
    world.Step(dt);
    ++frames;
    Clock::time_point now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - start).count();
    // Settled after the step but before drawing, because draw must be told: with a limit of 3, the
    // third pass has frames == 3 here.
    bool last = (limits.frames >= 0 && frames >= limits.frames) ||
                (limits.seconds >= 0.0 && elapsed >= limits.seconds) || window.ShouldClose() ||
                world.quitRequested() || (limits.stop && limits.stop());
    int width = window.framebufferWidth();
    int height = window.framebufferHeight();
    if (width > 0 && height > 0) draw(world, width, height, last);
    window.SwapBuffers();
    if (audio != nullptr) audio->Update(world);
    if (last) break;
    now = Clock::now();
    // Measured after the swap and the sound update, so time spent waiting there counts towards the
    // next step.
    dt = static_cast<float>(std::chrono::duration<double>(now - previous).count());
    previous = now;
  }
  window.SetPauseHandler(nullptr);
  window.AttachInput(nullptr);
  return frames;
}

}  // namespace bs
