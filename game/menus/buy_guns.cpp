/*
 * Runs the gun shop: three rows, for long-range guns and for each broadside, whose counts live in
 * the secure preferences. UpdateBuyGunsButtons draws each row from the owned count and the current
 * ship's limits and writes the next price on its button. A click reads that price back from the
 * button, pays, stores the new count and redraws. The rows must therefore have been drawn before a
 * purchase can use the right price.
 */
#include "game/menus/buy_guns.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "game/data/gold_purchase.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_ship.h"
#include "game/menus/purchase_notification.h"
#include "game/menus/ship_stats.h"
#include "game/menus/shop_row.h"

namespace bs {

int BuyGuns::NumbLongRangeGuns(World& world) {
  return SecurePrefs::GetInt(world, pref_keys::kNumbLongRangeGuns);
}

int BuyGuns::NumbLeftShortRangeGuns(World& world) {
  return SecurePrefs::GetInt(world, pref_keys::kNumbLeftShortRangeGuns);
}

int BuyGuns::NumbRightShortRangeGuns(World& world) {
  return SecurePrefs::GetInt(world, pref_keys::kNumbRightShortRangeGuns);
}

// Splits a ship's short-range guns over two sides. In the default rounding mode nearbyint sends
// halves to the even number, so 5 guns give 2 a side (2.5) and 7 give 4 (3.5).
int BuyGuns::PerSideLimit(int broadside_guns) {
  return static_cast<int>(std::nearbyint(static_cast<double>(broadside_guns) / 2.0));
}

void BuyGuns::Start() {
  StartRoutine("UpdateBuyGunsButtons", TwoFramesThenShow());
}

// The rows keep whatever the scene gave them until two frames have passed.
Routine BuyGuns::TwoFramesThenShow() {
  co_await NextFrame{};
  co_await NextFrame{};
  UpdateBuyGunsButtons();
}

// The limits come from the ship currently selected in ShipStats; with no shop or no ship the
// default Limits are used.
BuyGuns::Limits BuyGuns::ShipLimits() const {
  const ShipStats* shop = world().Find<ShipStats>();
  const MainMenuShip* ship = shop != nullptr ? shop->TrenutniBrodGO.get() : nullptr;
  if (ship == nullptr) return {};
  return {ship->MaxNumbLongRangeGuns, PerSideLimit(ship->MaxNumbShortRangeGuns)};
}

void BuyGuns::ShowRow(GameObject* row, int owned, int maximum, int price_factor) {
  if (row == nullptr) return;
  // With 2 owned of 4, indicators 0 and 1 are shown as owned, 2 and 3 as free. Those from the
  // maximum upwards are not touched.
  for (int i = 0; i < kIndicators; ++i) {
    if (i < owned && i < maximum) {
      shop_row::ShowIndicator(*row, i, true);
    } else if (i < maximum) {
      shop_row::ShowIndicator(*row, i, false);
    }
  }
  const bool more = owned < maximum;
  shop_row::Show(*row, "UpgradeAmount", more);
  shop_row::Show(*row, "Button", more);
  shop_row::Show(*row, "Max", !more);
  // The price grows with the guns already owned: at a factor of 100, the fourth gun, bought with 3
  // owned, would cost 300. At the maximum the old text stays on the hidden button.
  if (more) shop_row::SetText(*row, "Button/UpgradeCost", std::to_string(owned * price_factor));
}

void BuyGuns::UpdateBuyGunsButtons() {
  World& w = world();
  const Limits limits = ShipLimits();
  ShowRow(ShopLongRange.get(), NumbLongRangeGuns(w), limits.long_range, LongRangePrice);
  ShowRow(ShopSRLeft.get(), NumbLeftShortRangeGuns(w), limits.per_side, ShortRangePrice);
  ShowRow(ShopSRRight.get(), NumbRightShortRangeGuns(w), limits.per_side, ShortRangePrice);
}

// Gold equal to the price is enough.
bool BuyGuns::checkIfCanBuy(int price) const {
  return PlayerStats::ZLATO(world()) >= price;
}

// Returns true only when the gun was paid for. A missing row or an unreadable price ends the
// attempt before any gold is considered.
bool BuyGuns::Buy(GameObject* row, std::string_view key, int owned) {
  World& w = world();
  MainMenu* menu = w.Find<MainMenu>();
  if (row == nullptr) return false;
  const std::optional<int> price =
      shop_row::ParsePrice(shop_row::TextOf(*row, "Button/UpgradeCost").value_or(""));
  if (!price) {
    w.log().Error("BuyGuns: the price of " + std::string(key) + " is not a whole number");
    return false;
  }
  // The gold check comes first, so BuyWithGold is not called with too little gold. The new count
  // is written in its callback, from the owned count the caller read before the purchase.
  const bool bought = !checkIfCanBuy(*price) ? false : BuyWithGold(w, *price, key, [&] {
    SecurePrefs::SetInt(w, key, owned + 1);
  });
  if (!bought) {
    if (menu != nullptr) menu->clicksound();
    return false;
  }
  if (menu != nullptr) menu->buybuttonclicksound();
  // Redrawn straight away because the next purchase takes its price from the button's text.
  UpdateBuyGunsButtons();
  w.Context<PurchaseNotification>().Raise();
  return true;
}

// This and the two methods below must pair each row with its own key and count, since Buy stores
// the count plus one under the key it is given.
bool BuyGuns::ClickBuyLongRange() {
  return Buy(ShopLongRange.get(), pref_keys::kNumbLongRangeGuns.name, NumbLongRangeGuns(world()));
}

bool BuyGuns::ClickBuySrLeft() {
  return Buy(ShopSRLeft.get(), pref_keys::kNumbLeftShortRangeGuns.name,
             NumbLeftShortRangeGuns(world()));
}

bool BuyGuns::ClickBuySrRight() {
  return Buy(ShopSRRight.get(), pref_keys::kNumbRightShortRangeGuns.name,
             NumbRightShortRangeGuns(world()));
}

}  // namespace bs
