#pragma once

#include "game/core/battle_bonus.h"

namespace bs {

class Rng;

// Draws a bonus for a new slot with equal chance among 0 to 8 without the numbers the three slots
// hold already. A slot's number is only left out when it is above 0, so 0 can be won twice.
int DrawBonusNumber(int bonus, int bonus_yearly, int bonus_monthly, Rng& rng);

}  // namespace bs
