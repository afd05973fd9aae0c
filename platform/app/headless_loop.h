#pragma once

#include "platform/app/app_description.h"

namespace bs {

// The platform without a window (servers' tools, tests, a client with no display): frames back
// to back on simulated time, each one 60th of a second, nothing to draw into, no input and no
// events. Returns shutdown's exit code.
int RunHeadlessLoop(const AppDescription& app);

}  // namespace bs
