#pragma once

namespace bs {

struct GameData;

// The battle bonus numbers that the three bonus slots of GameData (BONUS, BONUS_YEARLY,
// BONUS_MONTHLY) hold, applied to the local player's ship and guns in battle. They come in
// three groups of three (the ship, the deck gun, the broadsides), and of each group only the
// lowest number that any slot holds takes effect.
enum class BattleBonus {
  kShipsSpeed = 0,
  kShipsRotationSpeed = 1,
  kShipsArmor = 2,
  kLongRangeGunsDamage = 3,
  kLongRangeGunsRange = 4,
  kLongRangeGunsRateOfFire = 5,
  kShortRangeGunsDamage = 6,
  kShortRangeGunsRange = 7,
  kShortRangeGunsRateOfFire = 8,
};

inline constexpr int kBonusCount = static_cast<int>(BattleBonus::kShortRangeGunsRateOfFire) + 1;
// An empty slot.
inline constexpr int kNoBonus = -1;

// Whether any of the three slots holds the bonus.
bool HasBonus(const GameData& data, BattleBonus bonus);

}  // namespace bs
