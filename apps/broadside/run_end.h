#pragma once

#include <string>

namespace bs {

class World;

// The normal end of a run, whatever ended it (a signal is named in the log): the game hears that
// the application quits (final scoreboard, preferences, network session). Exit code 0.
int EndRun(World& world);
// A run that cannot go on: the reason in the log, then the game hears that the application
// quits. Exit code 1.
int FailRun(World& world, const std::string& error);

}  // namespace bs
