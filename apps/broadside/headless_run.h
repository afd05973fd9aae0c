#pragma once

#include "apps/broadside/command_line.h"

namespace bs {

class World;

// Runs the loaded World headless on simulated time for the frames of the command line, until the
// game quits or SIGINT or SIGTERM comes (StopSignals), and ends the run (EndRun). The exit code.
int RunHeadless(World& world, const CommandLine& options);

}  // namespace bs
