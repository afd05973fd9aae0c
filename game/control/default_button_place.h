#pragma once

#include <optional>
#include <string_view>

#include "engine/math/vec2.h"

namespace bs {

// Where one of the four battle buttons stands until the player moves it, on the controls screen
// and in battle alike: the shoot button "ButtonLongRange" in the bottom-left corner, the gun
// buttons "ShortRangeRightBtn", "LongRangBtn" and "ShortRangeLeftBtn" side by side from the
// bottom-right corner inward. The place is the button's centre from the centre of a canvas of
// that size; nothing for any other button.
std::optional<Vec2> DefaultButtonPlace(std::string_view key, Vec2 canvas, Vec2 button);

}  // namespace bs
