#include "apps/broadside/headless_run.h"

#include "apps/broadside/run_end.h"
#include "apps/broadside/stop_signals.h"
#include "platform/app/headless_loop.h"
#include "platform/app/world_app.h"

namespace bs {

int RunHeadless(World& world, const CommandLine& options) {
  LoopLimits limits;
  limits.frames = options.frames;
  limits.stop = [] { return StopSignals::Received() != 0; };
  WorldAppHooks hooks;
  hooks.end = EndRun;
  WorldApp app(world, limits, hooks);
  return RunHeadlessLoop(app.Describe());
}

}  // namespace bs
