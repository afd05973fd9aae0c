/*
 * Compares the bonus's number with all three slots; an empty slot's -1 matches no bonus.
 */
#include "game/core/battle_bonus.h"

#include "game/core/game_data.h"

namespace bs {

bool HasBonus(const GameData& data, BattleBonus bonus) {
  const int number = static_cast<int>(bonus);
  return data.BONUS == number || data.BONUS_YEARLY == number || data.BONUS_MONTHLY == number;
}

}  // namespace bs
