#include "platform/window/browser_touch.h"

#include "engine/input/input.h"
#include "engine/input/touch.h"

extern "C" {
using TouchReport = void (*)(void* target, int identifier, int phase, float x, float y);
void bs_touch_listen(TouchReport report, void* target);
}

namespace bs {
namespace {

Input* attached = nullptr;

// In the order of browser_touch.js: touchstart, touchmove, touchend, touchcancel.
constexpr TouchPhase kPhases[] = {TouchPhase::kBegan, TouchPhase::kMoved, TouchPhase::kEnded,
                                  TouchPhase::kCanceled};

// The browser numbers fingers from 0; the game's finger 0 is the mouse's simulated one.
void Report(void*, int identifier, int phase, float x, float y) {
  if (attached == nullptr || phase < 0 || phase > 3) return;
  attached->InjectTouch(identifier + 1, kPhases[phase], Vec2{x, y});
}

}  // namespace

void BrowserTouch::Attach(Input* input) {
  static bool listening = false;
  if (!listening) {
    listening = true;
    bs_touch_listen(Report, nullptr);
  }
  attached = input;
}

}  // namespace bs
