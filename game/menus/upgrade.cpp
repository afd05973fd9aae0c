/*
 * Draws one upgrade row from its stored value and sells the next step. The price depends on a
 * purchase count shared by the rows, so a purchase on one row raises the notification that makes
 * each enabled row redraw. ClickUpgrade changes value, level and count inside the callback given
 * to BuyWithGold, and ShowUpgrade reads them back from storage.
 */
#include "game/menus/upgrade.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/data/gold_purchase.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/menus/main_menu.h"
#include "game/menus/purchase_notification.h"
#include "game/menus/shop_row.h"

namespace bs {

float Upgrade::Value() const {
  return SecurePrefs::GetFloat(world(), Key, MinValue);
}

void Upgrade::SetValue(float value) {
  SecurePrefs::SetFloat(world(), Key, value);
}

int Upgrade::numbOfUpgrades() const {
  return SecurePrefs::GetInt(world(), pref_keys::kNumbOfUpgrades);
}

void Upgrade::OnEnable() {
  world().Context<PurchaseNotification>().Subscribe(*this, [this] { setUpgradeCost(); });
  ShowUpgrade();
}

void Upgrade::OnDisable() {
  world().Context<PurchaseNotification>().Unsubscribe(*this);
}

// With a base of 200 and 3 upgrades bought on whichever rows, the next costs 230.
int Upgrade::calculateCurentUpgradeCost() const {
  return UpgradeCost + kPriceRise * numbOfUpgrades();
}

// Rounding stops float error from building up over repeated steps: 1.2 + 0.1 may come out slightly
// off 1.3, and is brought back to the float nearest 1.3.
float Upgrade::StepUp(float v, float amount) {
  const float raised = v + amount;
  return static_cast<float>(std::nearbyint(static_cast<double>(raised) * 10.0) / 10.0);
}

void Upgrade::ShowUpgrade() {
  GameObject& row = gameObject();
  const float v = Value();
  // From 10 in steps of 2 up to 20, a value of 14 gives 2 bought of 5: indicators 0 and 1 are
  // full, 2 to 4 empty, and the rest are left as they are. The check on UpgradeAmount avoids
  // dividing by zero.
  const int bought =
      UpgradeAmount > 0.0f ? static_cast<int>(std::nearbyint((v - MinValue) / UpgradeAmount)) : 0;
  const int total = UpgradeAmount > 0.0f
                        ? static_cast<int>(std::nearbyint((MaxValue - MinValue) / UpgradeAmount))
                        : 0;
  for (int i = 0; i < kIndicators; ++i) {
    if (i < bought) {
      shop_row::ShowIndicator(row, i, true);
    } else if (i < total) {
      shop_row::ShowIndicator(row, i, false);
    }
  }
  const bool complete = v >= MaxValue;
  shop_row::Show(row, "UpgradeAmount", !complete);
  shop_row::Show(row, "Button", !complete);
  shop_row::Show(row, "Max", complete);
  if (!complete) {
    shop_row::SetText(row, "UpgradeAmount", SecurePrefs::FloatText(UpgradeAmount));
    shop_row::SetText(row, "Button/UpgradeCost", std::to_string(calculateCurentUpgradeCost()));
  }
  shop_row::SetText(row, "Value", SecurePrefs::FloatText(std::fabs(v)));
}

void Upgrade::setUpgradeCost() {
  ShowUpgrade();
}

bool Upgrade::ClickUpgrade() {
  World& w = world();
  MainMenu* menu = w.Find<MainMenu>();
  // Price and new value are fixed before the purchase, since the callback raises the count that
  // the price is worked out from.
  const int price = calculateCurentUpgradeCost();
  const float raised = StepUp(Value(), UpgradeAmount);
  const bool bought = BuyWithGold(w, price, Key, [&] {
    SetValue(raised);
    PlayerStats::SetNIVO(w, PlayerStats::NIVO(w) + 1);
    SecurePrefs::SetInt(w, pref_keys::kNumbOfUpgrades.name, numbOfUpgrades() + 1);
  });
  if (!bought) {
    if (menu != nullptr) menu->clicksound();
    return false;
  }
  if (menu != nullptr) menu->buybuttonclicksound();
  w.Context<PurchaseNotification>().Raise();
  return true;
}

}  // namespace bs
