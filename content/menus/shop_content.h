#pragma once

#include <array>
#include <string_view>

#include "game/data/pref_keys.h"

namespace bs::content {

// The shop's configuration: the nine upgrade rows, the gun prices and the two selection
// panels' entries.

struct UpgradeRowContent {
  std::string_view name;   // the row's object
  std::string_view title;  // what the row is called on screen
  pref_keys::ScrambledKey<float> key;
  float step;
  float maximum;  // the speed, turn-rate and health rows take the ship's own maximum instead
};

inline constexpr int kUpgradeCost = 200;
inline constexpr std::array<UpgradeRowContent, 9> kUpgradeRows{{
    {"Speed", "SPEED KM/H", pref_keys::kSpeedUpgrade, 1.0f, 35.0f},
    {"RotationSpeed", "TURN DEG/S", pref_keys::kRotationSpeedUpgrade, 0.5f, 12.5f},
    {"Health", "HEALTH", pref_keys::kHealthUpgrade, 20.0f, 400.0f},
    {"LongRangeDamage", "DAMAGE", pref_keys::kLongRangeDamage, 1.0f, 35.0f},
    {"LongRangeRange", "RANGE", pref_keys::kLongRangeRange, 10.0f, 300.0f},
    {"LongRangeRof", "RELOAD S", pref_keys::kLongRangeRof, 0.1f, -5.0f},
    {"ShortRangeDamage", "DAMAGE", pref_keys::kShortRangeDamage, 1.0f, 25.0f},
    {"ShortRangeRange", "RANGE", pref_keys::kShortRangeRange, 7.0f, 155.0f},
    {"ShortRangeRof", "RELOAD S", pref_keys::kShortRangeRof, 0.1f, -2.0f},
}};

inline constexpr int kLongRangeGunPrice = 500;
inline constexpr int kShortRangeGunPrice = 300;

struct ShipPanelEntry {
  std::string_view name;
  int price;
  std::string_view displacement;
  std::string_view length;
  std::string_view fire_rate;
  std::string_view health;
  float speed;  // the bars, 0 to 1
  float rotation;
  float reload;
};

inline constexpr std::array<ShipPanelEntry, 6> kShipPanel{{
    {"ETRUSCAN", 0, "310", "28", "0.3", "220", 0.45f, 0.5f, 0.35f},
    {"GREEK SCOUT", 3000, "380", "31", "0.4", "260", 0.6f, 0.6f, 0.45f},
    {"DYING GULL", 8000, "520", "36", "0.5", "300", 0.7f, 0.65f, 0.55f},
    {"CHINESE JUNK", 15000, "640", "40", "0.6", "340", 0.75f, 0.7f, 0.65f},
    {"NINA", 25000, "780", "44", "0.7", "370", 0.85f, 0.75f, 0.75f},
    {"EMPRESS", 35000, "960", "50", "0.8", "400", 0.95f, 0.8f, 0.9f},
}};

struct PortPanelEntry {
  std::string_view name;
  int price;
};

// In the order of the battle maps.
inline constexpr std::array<PortPanelEntry, 4> kPortPanel{{
    {"SALTMARSH BAY", 0},
    {"GREY FJORD", 2000},
    {"CORAL REACH", 5000},
    {"EMBER STRAITS", 10000},
}};

}  // namespace bs::content
