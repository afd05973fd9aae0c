#pragma once

#include <string>

#include "apps/broadside/command_line.h"

namespace bs {

class World;

enum class WindowedRunResult { kDone, kNoWindow, kFailed };

// Runs the loaded World in a window with sound until the window closes, the game quits, SIGINT
// or SIGTERM comes (StopSignals) or the limits of the command line are reached, and saves the
// last frame when asked. kNoWindow (with the reason in error) when no window or GL context can be
// made, so the caller can run headless.
WindowedRunResult RunWindowed(World& world, const CommandLine& options, std::string& error);

}  // namespace bs
