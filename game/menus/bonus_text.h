#pragma once

#include <string_view>

namespace bs {

// What the menu shows for a battle bonus number ("SHIPS SPEED" for 0 ... "SHORT RANGE GUNS RATE
// OF FIRE" for 8); empty for a number outside 0 to 8.
std::string_view BonusTextOf(int number);

}  // namespace bs
