#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class GameObject;
class MainMenuShip;
class World;

// The gun shop: extra long-range guns and broadside guns, up to what the ship on show in the
// shop can carry (long-range: its maximum; each broadside: half its broadside maximum, rounded
// to the nearest whole number, a half to the even one). The next gun of a row costs the number
// owned times the row's price factor. Each row's display has 10 indicators (the upgrade rows'
// names, 0 to 9), "UpgradeAmount", "Button" with "Button/UpgradeCost" and "Max".
class BuyGuns : public Component {
 public:
  static constexpr int kIndicators = 10;

  int LongRangePrice = 500;
  int ShortRangePrice = 300;
  Ref<GameObject> ShopLongRange;
  Ref<GameObject> ShopSRLeft;
  Ref<GameObject> ShopSRRight;

  static int NumbLongRangeGuns(World& world);
  static int NumbLeftShortRangeGuns(World& world);
  static int NumbRightShortRangeGuns(World& world);
  // Guns a side may carry on a ship with this many broadside guns in all.
  static int PerSideLimit(int broadside_guns);

  // Two frames after the shop starts, the rows are shown.
  void Start() override;

  void UpdateBuyGunsButtons();
  // Each buys one gun at the price its row shows: the click sound only when the gold is short;
  // otherwise the purchase sound, the price taken and the gun added in one save, the row (both
  // broadside rows for a broadside gun) shown again and the purchase notification raised.
  bool ClickBuyLongRange();
  bool ClickBuySrLeft();
  bool ClickBuySrRight();
  bool checkIfCanBuy(int price) const;

 private:
  struct Limits {
    int long_range = 0;
    int per_side = 0;
  };

  Limits ShipLimits() const;
  void ShowRow(GameObject* row, int owned, int maximum, int price_factor);
  bool Buy(GameObject* row, std::string_view key, int owned);
  Routine TwoFramesThenShow();
};

}  // namespace bs
