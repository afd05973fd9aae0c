/*
 * Computes button places flush with the canvas's bottom edge from the two sizes alone.
 */
#include "game/control/default_button_place.h"

namespace bs {

std::optional<Vec2> DefaultButtonPlace(std::string_view key, Vec2 canvas, Vec2 button) {
  const float W = canvas.x;
  const float H = canvas.y;
  const float w = button.x;
  // On a 1280 x 720 canvas a 100 x 100 button gets y = 50 - 360 = -310, and the three right-hand
  // places are x = 590, 490 and 390.
  const float y = button.y / 2 - H / 2;
  if (key == "ButtonLongRange") return Vec2{w / 2 - W / 2, y};
  if (key == "ShortRangeRightBtn") return Vec2{W / 2 - w / 2, y};
  if (key == "LongRangBtn") return Vec2{W / 2 - 1.5f * w, y};
  if (key == "ShortRangeLeftBtn") return Vec2{W / 2 - 2.5f * w, y};
  return std::nullopt;
}

}  // namespace bs
