/*
 * Ends a run through ApplicationQuit on both paths and returns the exit code; the normal end
 * reports on stdout, a failure on stderr.
 */
#include "apps/broadside/run_end.h"

#include <iomanip>
#include <iostream>

#include "apps/broadside/stop_signals.h"
#include "engine/core/world.h"
#include "game/core/state_digest.h"

namespace bs {

int EndRun(World& world) {
  if (const char* signal = StopSignals::ReceivedName()) {
    std::cout << "broadside: " << signal << " received; ending the run\n";
  }
  world.ApplicationQuit();
  // Printed only if a StateDigest was added to the World; the value is padded to 16 hex digits, so
  // 0x2a shows as 000000000000002a.
  if (const StateDigest* digest = world.FindSystem<StateDigest>()) {
    std::cout << "broadside: state digest " << std::hex << std::setw(16) << std::setfill('0')
              << digest->value() << std::dec << " over " << digest->frames() << " frames\n";
  }
  return 0;
}

int FailRun(World& world, const std::string& error) {
  std::cerr << "broadside: " << error << "\n";
  world.ApplicationQuit();
  return 1;
}

}  // namespace bs
