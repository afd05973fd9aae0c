#pragma once

#include "platform/app/app_description.h"

namespace bs {

class GameWindow;

// The native platform's loop, one caller of the app: the window's events (the player's input
// into the app's Input; minimising and restoring as suspended and resumed; closing as a quit
// request), then one app frame with the real time the previous frame took and the window's
// framebuffer, then the frame shown. Returns shutdown's exit code.
int RunWindowLoop(GameWindow& window, const AppDescription& app);

}  // namespace bs
