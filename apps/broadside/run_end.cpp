#include "apps/broadside/run_end.h"

#include <iostream>

#include "apps/broadside/stop_signals.h"
#include "engine/core/world.h"

namespace bs {

int EndRun(World& world) {
  if (const char* signal = StopSignals::ReceivedName()) {
    std::cout << "broadside: " << signal << " received; ending the run\n";
  }
  world.ApplicationQuit();
  return 0;
}

int FailRun(World& world, const std::string& error) {
  std::cerr << "broadside: " << error << "\n";
  world.ApplicationQuit();
  return 1;
}

}  // namespace bs
