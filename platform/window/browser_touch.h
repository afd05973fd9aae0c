#pragma once

namespace bs {

class Input;

// The phone's touch screen in a browser: every finger on the canvas goes to the attached Input
// as its own touch (finger ids from 1, phases from the browser's touch events, positions in
// framebuffer pixels from the bottom-left), the way a phone app gets its touches. The window's
// mouse stays the desktop browser's one simulated finger.
class BrowserTouch {
 public:
  // Starts listening (once per page); touches go to this Input from now on (nullptr: nowhere).
  static void Attach(Input* input);
};

}  // namespace bs
