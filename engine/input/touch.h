#pragma once

#include "engine/math/vec2.h"

namespace bs {

// Where a finger is in its life on the screen. A touch that did not move this frame is
// Stationary; an Ended or Canceled touch is listed for one frame and then disappears.
enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

// One finger on the screen this frame. Positions are in screen pixels, origin at the
// bottom-left corner, Y up.
struct Touch {
  int fingerId = -1;
  Vec2 position;
  // Movement since the previous frame.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::kCanceled;
};

}  // namespace bs
