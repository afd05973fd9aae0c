#pragma once

#include <optional>
#include <string>

#include "apps/broadside/command_line.h"

namespace bs {

class World;

// Runs the loaded World in a window with sound until the window closes, the game quits, SIGINT
// or SIGTERM comes (StopSignals) or the limits of the command line are reached, saves the last
// frame when asked and ends the run (EndRun, or FailRun when it cannot draw or save the frame).
// The exit code; nothing (with the reason in error) when no window or GL context can be made,
// so the caller can run headless.
std::optional<int> RunWindowed(World& world, const CommandLine& options, std::string& error);

}  // namespace bs
