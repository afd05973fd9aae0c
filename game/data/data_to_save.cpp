/*
 * Carries the player's progress between the device's preferences and a JSON record. FromDevice
 * gathers a record that ToJson writes out; Parse checks a text field by field and yields a record
 * that MergeInto can apply to the store. Upgrade rows are matched by index alone, so
 * kUpgradeStepConversions, kStepFields and the array in Steps must keep the same nine rows in the
 * same order.
 */
#include "game/data/data_to_save.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/data/ship_catalogue.h"

namespace bs {
namespace {

using nlohmann::ordered_json;

// The most a field of a record may hold: more than any player can earn, less than overflows.
constexpr std::int64_t kMaxGold = 1'000'000'000;
constexpr std::int64_t kMaxCount = 10'000;
constexpr std::int64_t kMaxCost = 1'000'000;
constexpr std::size_t kMaxNameLength = 64;

// Ties a JSON field to its member and its ship, so that reading, writing, parsing and merging loop
// over one table.
struct ShipCost {
  const char* field;
  int DataToSave::*member;
  std::string_view ship;  // empty for the ships this game does not sell
};

// The field strings are part of the record format: after renaming one, Parse refuses records
// written with the old name.
constexpr std::array<ShipCost, 9> kShipCosts{{
    {"GreekScoutCost", &DataToSave::GreekScoutCost, "greek_scout"},
    {"DyingGullCols", &DataToSave::DyingGullCols, "dying_gull"},
    {"ChineseJunkCost", &DataToSave::ChineseJunkCost, "chinese_junk"},
    {"NinaCost", &DataToSave::NinaCost, "nina"},
    {"EmpressCost", &DataToSave::EmpressCost, "empress"},
    {"HMSSurpriseCost", &DataToSave::HMSSurpriseCost, ""},
    {"BlackPearlCost", &DataToSave::BlackPearlCost, ""},
    {"FlyingDutchmanCost", &DataToSave::FlyingDutchmanCost, ""},
    {"RotterdamCost", &DataToSave::RotterdamCost, ""},
}};

constexpr std::array<const char*, 9> kStepFields = {
    "SpeedUpgrades", "RotSpeedUpgrades", "HealthUpgrades",  "LRDamageUpgrades", "LRRangeUpgrades",
    "LRROFUpgrades", "SRDamageUpgrades", "SRRangeUpgrades", "SRROFUpgrades"};

// Accepts 0 and `most` themselves. `problem` is written only on failure, and Parse stops there, so
// it names the first bad field.
std::optional<int> Whole(const ordered_json& record, const char* field, std::int64_t most,
                         std::string& problem) {
  const auto found = record.find(field);
  if (found == record.end()) {
    problem = std::string("no field ") + field;
    return std::nullopt;
  }
  if (!found->is_number_integer()) {
    problem = std::string("field ") + field + " is not a whole number";
    return std::nullopt;
  }
  // An unsigned number above the signed 64-bit range would turn negative in the cast. Capping it
  // at ten times kMaxGold keeps it positive yet above every limit used here, so it is still
  // refused as too large.
  const std::int64_t value = found->is_number_unsigned()
                                 ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                       found->get<std::uint64_t>(), kMaxGold * 10))
                                 : found->get<std::int64_t>();
  if (value < 0 || value > most) {
    problem = std::string("field ") + field + " holds " + std::to_string(value) + ", outside 0.." +
              std::to_string(most);
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace

// On the long-range reload row (base -6.5, step 0.1), -6.25 gives 0.25 x 10 = 2.5, which rounds to
// the even 2.
int UpgradeStepConversion::Count(float value) const {
  const double clamped =
      std::clamp(static_cast<double>(value), static_cast<double>(low), static_cast<double>(high));
  // A step of a tenth is counted in tenths so that a half step is an exact half.
  const double steps =
      step < 1.0 ? (clamped - base) * std::round(1.0 / step) : (clamped - base) / step;
  return static_cast<int>(std::nearbyint(steps));
}

// On the short-range range row (base 50, step 7), 15 steps give 155; 20 would give 190 and are
// clamped to 155.
float UpgradeStepConversion::Restore(int count) const {
  const double value = step < 1.0 ? base + count / std::round(1.0 / step) : base + count * step;
  return static_cast<float>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

// Gives null past the last row; FromDevice and Parse dereference the result unchecked, so their
// tables must not outgrow this array.
int* DataToSave::Steps(std::size_t row) {
  int* steps[] = {&SpeedUpgrades,    &RotSpeedUpgrades, &HealthUpgrades,
                  &LRDamageUpgrades, &LRRangeUpgrades,  &LRROFUpgrades,
                  &SRDamageUpgrades, &SRRangeUpgrades,  &SRROFUpgrades};
  return row < std::size(steps) ? steps[row] : nullptr;
}

int DataToSave::Steps(std::size_t row) const {
  // Casting const away is harmless here because the pointer is only read through.
  const int* steps = const_cast<DataToSave*>(this)->Steps(row);
  return steps != nullptr ? *steps : 0;
}

DataToSave DataToSave::FromDevice(World& world) {
  DataToSave record;
  record.Name = PlayerStats::IME(world);
  record.Gold = PlayerStats::ZLATO(world);
  for (std::size_t row = 0; row < kUpgradeStepConversions.size(); ++row) {
    const UpgradeStepConversion& conversion = kUpgradeStepConversions[row];
    *record.Steps(row) = conversion.Count(SecurePrefs::GetFloat(world, conversion.key));
  }
  record.NumberOfUpgrades = SecurePrefs::GetInt(world, pref_keys::kNumbOfUpgrades);
  for (const ShipCost& cost : kShipCosts) {
    // A ship that is not owned keeps the cost 0, which MergeInto takes as nothing to add.
    if (cost.ship.empty() || !ShipCatalogue::IsOwned(world, cost.ship)) continue;
    record.*cost.member = ShipCatalogue::kShips[*ShipCatalogue::IndexOf(cost.ship)].price;
  }
  return record;
}

std::string DataToSave::ToJson() const {
  ordered_json record;
  // The name is reduced to ASCII before dump, which by default throws on invalid UTF-8.
  record["Name"] = EncodeAscii(Name);
  record["Gold"] = Gold;
  for (std::size_t row = 0; row < kStepFields.size(); ++row) record[kStepFields[row]] = Steps(row);
  record["NumberOfUpgrades"] = NumberOfUpgrades;
  for (const ShipCost& cost : kShipCosts) record[cost.field] = this->*cost.member;
  return record.dump();
}

std::optional<DataToSave> DataToSave::Parse(std::string_view text, std::string& problem) {
  // The size is checked before parsing, so an oversized text costs no parsing work.
  if (text.size() > kMaxRecordLength) {
    problem = "the record is " + std::to_string(text.size()) + " bytes, more than " +
              std::to_string(kMaxRecordLength);
    return std::nullopt;
  }
  // With exceptions turned off, malformed text gives a discarded value, which fails the object
  // test below like any other non-object.
  const ordered_json record = ordered_json::parse(text, nullptr, false);
  if (!record.is_object()) {
    problem = "the record is not a JSON object";
    return std::nullopt;
  }
  DataToSave parsed;
  const auto name = record.find("Name");
  if (name == record.end() || !name->is_string()) {
    problem = "field Name is missing or not text";
    return std::nullopt;
  }
  parsed.Name = name->get<std::string>();
  // The length is counted in bytes, so a name outside ASCII reaches the limit with fewer
  // characters.
  if (parsed.Name.empty() || parsed.Name.size() > kMaxNameLength) {
    problem = "field Name is empty or longer than " + std::to_string(kMaxNameLength);
    return std::nullopt;
  }
  std::optional<int> gold = Whole(record, "Gold", kMaxGold, problem);
  if (!gold) return std::nullopt;
  parsed.Gold = *gold;
  for (std::size_t row = 0; row < kStepFields.size(); ++row) {
    std::optional<int> steps = Whole(record, kStepFields[row], kMaxCount, problem);
    if (!steps) return std::nullopt;
    *parsed.Steps(row) = *steps;
  }
  std::optional<int> upgrades = Whole(record, "NumberOfUpgrades", kMaxCount, problem);
  if (!upgrades) return std::nullopt;
  parsed.NumberOfUpgrades = *upgrades;
  for (const ShipCost& cost : kShipCosts) {
    std::optional<int> value = Whole(record, cost.field, kMaxCost, problem);
    if (!value) return std::nullopt;
    parsed.*cost.member = *value;
  }
  return parsed;
}

// The first upgrade counts 200 and each later one 10 more: three upgrades add 200 + 210 + 220 =
// 630.
std::int64_t DataToSave::calculateTotalGoldEarned() const {
  std::int64_t total = 0;
  for (std::int64_t i = 0; i < NumberOfUpgrades; ++i) total += 200 + 10 * i;
  return total + Gold + GreekScoutCost + ChineseJunkCost + NinaCost + HMSSurpriseCost +
         BlackPearlCost;
}

void DataToSave::MergeInto(World& world) const {
  // Stays open until the method returns, so the writes below belong to one save.
  Preferences::Batch batch(Preferences::Of(world));
  PlayerStats::SetIME(world, Name);
  // Gold is overwritten even when the device holds more, unlike the upgrades below.
  PlayerStats::SetZLATO(world, Gold);
  for (std::size_t row = 0; row < kUpgradeStepConversions.size(); ++row) {
    const UpgradeStepConversion& conversion = kUpgradeStepConversions[row];
    const float restored = conversion.Restore(Steps(row));
    // One comparison suits all rows: reload times are stored negative and rise towards zero as
    // they improve, so a larger value is the better one there too.
    if (SecurePrefs::GetFloat(world, conversion.key) < restored) {
      SecurePrefs::SetFloat(world, conversion.key.name, restored);
    }
  }
  for (const ShipCost& cost : kShipCosts) {
    // Any price above zero means owned; the amount itself is not compared with the catalogue.
    if (cost.ship.empty() || this->*cost.member <= 0) continue;
    if (!ShipCatalogue::IsOwned(world, cost.ship)) ShipCatalogue::SetOwned(world, cost.ship);
  }
  if (SecurePrefs::GetInt(world, pref_keys::kNumbOfUpgrades) < NumberOfUpgrades) {
    SecurePrefs::SetInt(world, pref_keys::kNumbOfUpgrades.name, NumberOfUpgrades);
  }
}

std::string DecodeAscii(std::string_view bytes) {
  std::string text(bytes);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) > 0x7F) c = '?';
  }
  return text;
}

std::string EncodeAscii(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte <= 0x7F) {
      ascii.push_back(static_cast<char>(byte));
      continue;
    }
    ascii.push_back('?');
    // The continuation bytes of the same character go with it.
    while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
  }
  return ascii;
}

}  // namespace bs
