/*
 * Runs an app from browser callbacks, with its state in a heap-allocated BrowserLoop that outlives
 * StartBrowserLoop's return. OneFrame and OnVisibility receive it as their data pointer, and End
 * frees it. A failed init and a frame that returns false leave the same way, through the app's
 * shutdown and then End.
 */
#include "platform/window/browser_loop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/core/world.h"
#include "platform/window/browser_touch.h"
#include "platform/window/game_window.h"

namespace bs {
namespace {

struct BrowserLoop {
  GameWindow& window;
  AppDescription app;
  std::function<void(int)> ended;
  double previous_ms = 0.0;
  bool first = true;
};

// The callbacks are removed before the delete so that none can fire with a freed loop. The ended
// function is moved out first because it has to outlive the loop that held it. Callers must not
// touch the loop afterwards.
void End(BrowserLoop* loop, int exit_code) {
  emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
  emscripten_cancel_main_loop();
  loop->window.AttachInput(nullptr);
  BrowserTouch::Attach(nullptr);
  std::function<void(int)> ended = std::move(loop->ended);
  delete loop;
  if (ended) ended(exit_code);
}

void OneFrame(void* data) {
  auto* loop = static_cast<BrowserLoop*>(data);
  const double now_ms = emscripten_get_now();
  float dt = World::kDefaultFrameTime;
  // The first frame has no predecessor and keeps the default time; later, 1000 ms followed by 1016
  // ms gives 0.016 s.
  if (!loop->first) dt = static_cast<float>((now_ms - loop->previous_ms) / 1000.0);
  loop->first = false;
  loop->previous_ms = now_ms;
  const bool more = loop->app.frame(
      AppFrame{dt, loop->window.framebufferWidth(), loop->window.framebufferHeight()});
  if (!more) End(loop, loop->app.shutdown());
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  auto* loop = static_cast<BrowserLoop*>(data);
  loop->app.event(event->hidden ? AppEvent::kSuspended : AppEvent::kResumed);
  return EM_FALSE;
}

}  // namespace

void StartBrowserLoop(GameWindow& window, AppDescription app,
                      std::function<void(int exit_code)> ended) {
  auto* loop = new BrowserLoop{window, std::move(app), std::move(ended)};
  Input* input = loop->app.input ? loop->app.input() : nullptr;
  window.AttachInput(input);
  BrowserTouch::Attach(input);
  if (!loop->app.init()) {
    // The argument is evaluated before End runs, so the app still exists during shutdown.
    End(loop, loop->app.shutdown());
    return;
  }
  emscripten_set_visibilitychange_callback(loop, false, OnVisibility);
  // 0 frames a second: the browser's own pace (requestAnimationFrame). The caller's stack is
  // left as it is: main returns normally.
  emscripten_set_main_loop_arg(OneFrame, loop, 0, false);
}

}  // namespace bs
