/*
 * Maps a battle bonus number to its menu text through a fixed table whose order is the numbering
 * itself, so reordering the entries changes what each number shows.
 */
#include "game/menus/bonus_text.h"

#include <array>

#include "game/core/battle_bonus.h"

namespace bs {

std::string_view BonusTextOf(int number) {
  static constexpr std::array<std::string_view, kBonusCount> kTexts{
      "SHIPS SPEED",
      "SHIPS ROTATION SPEED",
      "SHIPS ARMOR",
      "LONG RANGE GUNS DAMAGE",
      "LONG RANGE GUNS RANGE",
      "LONG RANGE GUNS RATE OF FIRE",
      "SHORT RANGE GUNS DAMAGE",
      "SHORT RANGE GUNS RANGE",
      "SHORT RANGE GUNS RATE OF FIRE",
  };
  // Tested before the cast, which would turn -1 into a huge index.
  if (number < 0 || number >= kBonusCount) return {};
  return kTexts[static_cast<std::size_t>(number)];
}

}  // namespace bs
