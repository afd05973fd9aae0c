#pragma once

#include <string>

#include "engine/core/component.h"

namespace bs {

// One upgrade row of the shop: raises one ship or gun value (a scrambled float) by a fixed step
// per purchase. Every row shares one count of upgrades bought, and the n-th upgrade bought in
// all (from 0) costs UpgradeCost + 10 x n; every purchase also raises the level by one. The
// row's display has 15 step indicators ("UpgradeFieldsFull/0".."14" bought,
// "UpgradeFieldsEmty/0".."14" not), "Value", "UpgradeAmount", "Button" with
// "Button/UpgradeCost", and "Max" shown once the row is complete.
class Upgrade : public Component {
 public:
  static constexpr int kIndicators = 15;
  static constexpr int kPriceRise = 10;

  // --- configuration of the row
  std::string Key;
  int UpgradeCost = 200;
  float UpgradeAmount = 1.0f;
  // The value with no upgrade; also what an absent Key reads as.
  float MinValue = 0.0f;
  // The last value that can be bought; the ship shop sets it to the shown ship's maximum on the
  // speed, turn-rate and health rows.
  float MaxValue = 0.0f;

  float Value() const;
  void SetValue(float value);
  int numbOfUpgrades() const;

  // Listens for purchases while active, and shows itself.
  void OnEnable() override;
  void OnDisable() override;

  void ShowUpgrade();
  void setUpgradeCost();
  // Buys one step: the click sound only when the gold is short; otherwise the purchase sound,
  // the value one step up (to one decimal place), the price taken, the level and the count up,
  // all in one save, then the purchase notification. Returns whether it was bought. It does not
  // look at the maximum: the row hides its button there.
  bool ClickUpgrade();
  int calculateCurentUpgradeCost() const;

  // The value one step up from v, rounded to one decimal place (a half to the even digit).
  static float StepUp(float v, float amount);
};

}  // namespace bs
