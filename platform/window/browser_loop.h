#pragma once

#include <functional>

#include "platform/app/app_description.h"

namespace bs {

class GameWindow;

// The browser's loop, the web twin of RunWindowLoop: the page's animation frames call the app
// (one app frame each, with the real time since the previous one and the canvas's framebuffer;
// the browser shows what was drawn), and the page going hidden or visible again is the app going
// to the background and coming back. Starts the loop and returns at once, so that main can
// return to the browser; the window and the app must live until `ended` is called, after the
// last frame and shutdown, with shutdown's exit code.
void StartBrowserLoop(GameWindow& window, AppDescription app,
                      std::function<void(int exit_code)> ended);

}  // namespace bs
