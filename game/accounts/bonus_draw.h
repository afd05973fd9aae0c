#pragma once

namespace bs {

class Rng;

// Battle bonus numbers 0 to 8: speed, turn rate, health; long-range damage, range, reload;
// broadside damage, range, reload. -1 marks an empty slot.
inline constexpr int kBonusCount = 9;
inline constexpr int kNoBonus = -1;

// Draws a bonus for a new slot with equal chance among 0 to 8 without the numbers the three slots
// hold already. A slot's number is only left out when it is above 0, so 0 can be won twice.
int DrawBonusNumber(int bonus, int bonus_yearly, int bonus_monthly, Rng& rng);

}  // namespace bs
