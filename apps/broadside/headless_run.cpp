#include "apps/broadside/headless_run.h"

#include "apps/broadside/run_end.h"
#include "apps/broadside/stop_signals.h"
#include "engine/core/world.h"
#include "net/network_service.h"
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
  // An online scene keeps step with the room server's clock; offline scenes run as fast as
  // they can.
  auto online = [&world] {
    const auto* network = world.FindSystem<net::NetworkService>();
    return network != nullptr && !network->offlineMode();
  };
  return RunHeadlessLoop(app.Describe(), online);
}

}  // namespace bs
