/*
 * Logs each hook call by name; the yearly award alone also changes game data.
 */
#include "game/accounts/menu_hooks.h"

#include "engine/core/world.h"
#include "game/accounts/bonus_draw.h"
#include "game/core/game_data.h"

namespace bs {

void LoggingMenuHooks::GetYearlyBonus() {
  world_.log().Info("GetYearlyBonus");
  GameData& data = GameData::Of(world_);
  // A number already in the slot is kept, so a repeated call draws nothing and leaves the random
  // sequence untouched.
  if (data.BONUS_YEARLY == kNoBonus) {
    data.BONUS_YEARLY =
        DrawBonusNumber(data.BONUS, data.BONUS_YEARLY, data.BONUS_MONTHLY, world_.rng());
  }
}

void LoggingMenuHooks::GetMonthlyBonus() {
  world_.log().Info("GetMonthlyBonus");
}

void LoggingMenuHooks::CallUpdateYourGame() {
  world_.log().Info("CallUpdateYourGame");
}

void LoggingMenuHooks::SaveDataToCloud() {
  world_.log().Info("SaveDataToCloud");
}

}  // namespace bs
