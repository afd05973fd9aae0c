#pragma once

#include <functional>

#include "platform/app/app_description.h"

namespace bs {

// The platform without a window (servers' tools, tests, a client with no display): frames of a
// 60th of a second each, nothing to draw into, no input and no events. They run back to back on
// simulated time, except while in_real_time says the game is bound to the wall clock (an online
// battle, where the room server's clock and the other peers run at their own pace): then each
// frame waits for its moment, so the World's time keeps step with the world's. Returns
// shutdown's exit code.
int RunHeadlessLoop(const AppDescription& app, const std::function<bool()>& in_real_time = {});

}  // namespace bs
