/*
 * Tests the price and the gold before writing anything, then pays and grants within one batch.
 */
#include "game/data/gold_purchase.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/data/player_stats.h"

namespace bs {

bool BuyWithGold(World& world, int price, std::string_view what,
                 const std::function<void()>& grant) {
  // A price of -50 would otherwise pass the gold test and add 50 gold.
  if (price < 0) {
    world.log().Error("purchase of " + std::string(what) + " refused: price " +
                      std::to_string(price));
    return false;
  }
  const int gold = PlayerStats::ZLATO(world);
  if (gold < price) return false;
  // Open until return, so `grant` must finish its writes before it returns.
  Preferences::Batch batch(Preferences::Of(world));
  PlayerStats::SetZLATO(world, gold - price);
  if (grant) grant();
  return true;
}

}  // namespace bs
