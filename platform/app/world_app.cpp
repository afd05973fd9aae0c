/*
 * Runs one World under a platform's loop: Describe wraps the private methods as callbacks, Frame
 * steps, draws and runs after_frame, and Last decides whether the run goes on. A quit event only
 * sets a flag, so the run ends with the next frame, which is still stepped.
 */
#include "platform/app/world_app.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace bs {

// background_ copies its hook from the member hooks_, as the parameter is already moved from;
// hooks_ must stay declared before background_.
WorldApp::WorldApp(World& world, LoopLimits limits, WorldAppHooks hooks)
    : world_(world),
      limits_(std::move(limits)),
      hooks_(std::move(hooks)),
      background_(world, hooks_.on_pause) {}

AppDescription WorldApp::Describe() {
  AppDescription app;
  app.input = [this] { return AttachedInput(); };
  app.init = [this] { return Init(); };
  app.frame = [this](const AppFrame& frame) { return Frame(frame); };
  app.event = [this](AppEvent event) { Event(event); };
  app.shutdown = [this] { return Shutdown(); };
  return app;
}

Input* WorldApp::AttachedInput() {
  Input* input = world_.FindSystem<Input>();
  return input != nullptr ? input : &world_.AddSystem<Input>();
}

bool WorldApp::Init() {
  start_ = Clock::now();
  // Zero frames means nothing to run; a negative count means no limit.
  return limits_.frames != 0 && !world_.quitRequested();
}

bool WorldApp::Frame(const AppFrame& frame) {
  world_.Step(frame.dt);
  ++frames_;
  // Decided once, after counting the frame, so draw and the return value agree: with a limit of 1
  // the first frame is the last.
  bool last = Last();
  if (hooks_.draw && frame.width > 0 && frame.height > 0) {
    hooks_.draw(world_, frame.width, frame.height, last);
  }
  if (hooks_.after_frame) hooks_.after_frame(world_);
  return !last;
}

bool WorldApp::Last() const {
  if (limits_.frames >= 0 && frames_ >= limits_.frames) return true;
  // Tested only after a step, so a limit of 0 seconds still runs one frame.
  if (limits_.seconds >= 0.0 &&
      std::chrono::duration<double>(Clock::now() - start_).count() >= limits_.seconds) {
    return true;
  }
  return quit_requested_ || world_.quitRequested() || (limits_.stop && limits_.stop());
}

void WorldApp::Event(AppEvent event) {
  switch (event) {
    case AppEvent::kQuitRequested:
      quit_requested_ = true;
      break;
    case AppEvent::kSuspended:
      background_.SetMinimised(true);
      break;
    case AppEvent::kResumed:
      background_.SetMinimised(false);
      break;
  }
}

int WorldApp::Shutdown() {
  return hooks_.end ? hooks_.end(world_) : 0;
}

}  // namespace bs
