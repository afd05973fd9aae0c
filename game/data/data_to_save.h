#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/pref_keys.h"

namespace bs {

class World;

// How an upgrade value and the number of steps bought on its row convert into each other in
// the saved game: the value is clamped first, the count is rounded to the nearest whole number
// (a half to the even one); a value restored from a count is clamped to the row's range.
struct UpgradeStepConversion {
  pref_keys::ScrambledKey<float> key;
  float low;
  float high;
  // value = base + count x step; the count is (value - base) / step.
  double base;
  double step;

  int Count(float value) const;
  float Restore(int count) const;
};

inline constexpr std::array<UpgradeStepConversion, 9> kUpgradeStepConversions{{
    {pref_keys::kSpeedUpgrade, 20.0f, 35.0f, 20.0, 1.0},
    {pref_keys::kRotationSpeedUpgrade, 5.0f, 12.5f, 5.0, 0.5},
    {pref_keys::kHealthUpgrade, 100.0f, 400.0f, 100.0, 20.0},
    {pref_keys::kLongRangeDamage, 20.0f, 35.0f, 20.0, 1.0},
    {pref_keys::kLongRangeRange, 150.0f, 300.0f, 150.0, 10.0},
    {pref_keys::kLongRangeRof, -6.5f, -5.0f, -6.5, 0.1},
    {pref_keys::kShortRangeDamage, 10.0f, 25.0f, 10.0, 1.0},
    {pref_keys::kShortRangeRange, 50.0f, 155.0f, 50.0, 7.0},
    {pref_keys::kShortRangeRof, -3.5f, -2.0f, -3.5, 0.1},
}};

// The saved-game record in the platform's saved games: the name, the gold, the steps bought on
// each upgrade row and the price of every ship owned, a JSON object with the fields in this
// order, as ASCII.
struct DataToSave {
  std::string Name;
  int Gold = 0;
  // In the order of kUpgradeStepConversions.
  int SpeedUpgrades = 0;
  int RotSpeedUpgrades = 0;
  int HealthUpgrades = 0;
  int LRDamageUpgrades = 0;
  int LRRangeUpgrades = 0;
  int LRROFUpgrades = 0;
  int SRDamageUpgrades = 0;
  int SRRangeUpgrades = 0;
  int SRROFUpgrades = 0;
  int NumberOfUpgrades = 0;
  int GreekScoutCost = 0;
  int DyingGullCols = 0;
  int ChineseJunkCost = 0;
  int NinaCost = 0;
  int EmpressCost = 0;
  int HMSSurpriseCost = 0;
  int BlackPearlCost = 0;
  int FlyingDutchmanCost = 0;
  int RotterdamCost = 0;

  // A stored text this long or shorter is no record at all.
  static constexpr std::size_t kNoRecordLength = 20;
  // A longer text is refused before it is read.
  static constexpr std::size_t kMaxRecordLength = 16 * 1024;

  // The record of the device's progress.
  static DataToSave FromDevice(World& world);
  // The JSON text, fields in order, every character outside ASCII replaced by '?'.
  std::string ToJson() const;
  // A record read from its text, or nothing with the reason: not JSON, a field missing or of
  // the wrong type, a number below zero or beyond what the game can hold, too long a text.
  static std::optional<DataToSave> Parse(std::string_view text, std::string& problem);

  // What the record is worth in gold: every upgrade at its price, the gold and the ships the
  // game counts (not the gull nor the empress).
  std::int64_t calculateTotalGoldEarned() const;

  // Into the device's store in one save: the name and the gold replaced, upgrades only raised,
  // ships only added, the count of upgrades only raised.
  void MergeInto(World& world) const;

  int* Steps(std::size_t row);
  int Steps(std::size_t row) const;
};

// Bytes as ASCII text: every byte outside ASCII reads as '?'.
std::string DecodeAscii(std::string_view bytes);
// Text as ASCII bytes: every character outside ASCII (a whole UTF-8 sequence) becomes one '?'.
std::string EncodeAscii(std::string_view text);

}  // namespace bs
