/*
 * Drives an app's callbacks from a window: init, then events, frame and swap until frame returns
 * false, then shutdown. Window input and the pause handler are connected before init and
 * disconnected before shutdown.
 */
#include "platform/window/window_loop.h"

#include <chrono>

#include "engine/core/world.h"
#include "platform/window/game_window.h"

namespace bs {

int RunWindowLoop(GameWindow& window, const AppDescription& app) {
  using Clock = std::chrono::steady_clock;
  window.AttachInput(app.input ? app.input() : nullptr);
  window.SetPauseHandler(
      [&app](bool minimised) { app.event(minimised ? AppEvent::kSuspended : AppEvent::kResumed); });
  // A failed init skips the loop, yet the cleanup below and shutdown still run.
  if (app.init()) {
    bool close_told = false;
    Clock::time_point previous = Clock::now();
    float dt = World::kDefaultFrameTime;
    for (;;) {
      window.PollEvents();
      // The quit request is sent once, and closing does not end the loop by itself: the app may
      // run more frames until frame returns false.
      if (!close_told && window.ShouldClose()) {
        close_told = true;
        app.event(AppEvent::kQuitRequested);
      }
      bool more = app.frame(AppFrame{dt, window.framebufferWidth(), window.framebufferHeight()});
      window.SwapBuffers();
      if (!more) break;
      Clock::time_point now = Clock::now();
      dt = static_cast<float>(std::chrono::duration<double>(now - previous).count());
      previous = now;
    }
  }
  window.SetPauseHandler(nullptr);
  window.AttachInput(nullptr);
  return app.shutdown();
}

}  // namespace bs
