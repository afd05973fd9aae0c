/*
 * Checks the saved game record that carries a player's progress between the device and JSON text.
 * FromDevice turns stored upgrade values into step counts and owned ships into prices, ToJson and
 * Parse move the record through text, and MergeInto writes it back to a device. The conversion
 * table is tested on its own first, since both directions depend on it. Each device test works on
 * its own PlayerDataWorld, whose disk counts saves.
 */
#include "game/data/data_to_save.h"

#include <gtest/gtest.h>

#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/data/ship_catalogue.h"
#include "tests/unit/player_data/player_data_world.h"

namespace bs {
namespace {

using testing_support::PlayerDataWorld;

struct ConversionCase {
  const char* key;
  float below;      // under the low clamp
  float above;      // over the high clamp
  int top;          // the count at the high clamp
  float half_down;  // a half step that rounds down to the even count
  int half_down_count;
  float half_up;  // a half step that rounds up to the even count
  int half_up_count;
};

// A count is the distance from the low clamp in steps. HealthUpgrade starts at 100 with steps of
// 20, so 110 is half a step and goes to 0, while 130 is one and a half and goes to 2. Rounding
// halves upwards would turn the first into 1.
TEST(SavedGameRecord, EveryRowConvertsAtBothClampsAndRoundsHalfStepsToEven) {
  const ConversionCase cases[] = {
      {"SpeedUpgrade", 3, 99, 15, 20.5f, 0, 21.5f, 2},
      {"RotationSpeedUpgrade", 1, 40, 15, 5.25f, 0, 5.75f, 2},
      {"HealthUpgrade", 0, 900, 15, 110, 0, 130, 2},
      {"LongRangeDamage", 0, 80, 15, 20.5f, 0, 21.5f, 2},
      {"LongRangeRange", 20, 999, 15, 155, 0, 165, 2},
      {"LongRangeRof", -9, 0, 15, -6.25f, 2, -5.75f, 8},
      {"ShortRangeDamage", -4, 30, 15, 10.5f, 0, 11.5f, 2},
      {"ShortRangeRange", 10, 200, 15, 53.5f, 0, 60.5f, 2},
      {"ShortRangeRof", -7, 5, 15, -3.25f, 2, -2.75f, 8},
  };
  // The loop indexes both tables with the same row, so their sizes must agree before it starts.
  // The key check inside then pins the order of the rows.
  ASSERT_EQ(std::size(cases), kUpgradeStepConversions.size());
  for (std::size_t row = 0; row < std::size(cases); ++row) {
    const ConversionCase& c = cases[row];
    const UpgradeStepConversion& conversion = kUpgradeStepConversions[row];
    SCOPED_TRACE(c.key);
    ASSERT_EQ(conversion.key.name, c.key);
    EXPECT_EQ(conversion.Count(conversion.low), 0);
    EXPECT_EQ(conversion.Count(c.below), 0);
    EXPECT_EQ(conversion.Count(conversion.high), c.top);
    EXPECT_EQ(conversion.Count(c.above), c.top);
    EXPECT_EQ(conversion.Count(c.half_down), c.half_down_count);
    EXPECT_EQ(conversion.Count(c.half_up), c.half_up_count);
    EXPECT_FLOAT_EQ(conversion.Restore(0), conversion.low);
    EXPECT_FLOAT_EQ(conversion.Restore(c.top), conversion.high);
    EXPECT_FLOAT_EQ(conversion.Restore(c.top + 5), conversion.high) << "clamped";
    // Restoring a count and counting again must give the same number for each step. Otherwise
    // upgrades would drift whenever a record travels to a device and back.
    for (int count = 0; count <= c.top; ++count) {
      ASSERT_EQ(conversion.Count(conversion.Restore(count)), count) << "round trip of " << count;
    }
  }
  // Row 5 is LongRangeRof, whose values are negative: 15 steps of 0.1 up from -6.5 end at -5.0,
  // and a count of 20 stays there.
  EXPECT_FLOAT_EQ(kUpgradeStepConversions[5].Restore(15), -5.0f);
  EXPECT_FLOAT_EQ(kUpgradeStepConversions[5].Restore(20), -5.0f);
}

TEST(SavedGameRecord, IsBuiltFromTheDeviceWithItsFieldsInOrderAsAscii) {
  PlayerDataWorld device;
  World& w = device.world;
  // The name comes out in upper case, and its first letter, two bytes in UTF-8, becomes a single
  // question mark. DecodeAscii at the end of this test works on bytes instead, so there the same
  // letter gives two.
  PlayerStats::SetIME(w, "Željko");
  PlayerStats::SetZLATO(w, 1000);
  SecurePrefs::SetFloat(w, "SpeedUpgrade", 23);
  // -6.2 lies three steps of 0.1 above -6.5, hence the 3 in LRROFUpgrades.
  SecurePrefs::SetFloat(w, "LongRangeRof", -6.2f);
  SecurePrefs::SetInt(w, "NumbOfUpgrades", 3);
  ShipCatalogue::SetOwned(w, "nina");
  ShipCatalogue::SetOwned(w, "dying_gull");
  const DataToSave record = DataToSave::FromDevice(w);
  EXPECT_EQ(record.ToJson(),
            "{\"Name\":\"?ELJKO\",\"Gold\":1000,\"SpeedUpgrades\":3,\"RotSpeedUpgrades\":0,"
            "\"HealthUpgrades\":0,\"LRDamageUpgrades\":0,\"LRRangeUpgrades\":0,"
            "\"LRROFUpgrades\":3,\"SRDamageUpgrades\":0,\"SRRangeUpgrades\":0,"
            "\"SRROFUpgrades\":0,\"NumberOfUpgrades\":3,\"GreekScoutCost\":0,"
            "\"DyingGullCols\":8000,\"ChineseJunkCost\":0,\"NinaCost\":25000,\"EmpressCost\":0,"
            "\"HMSSurpriseCost\":0,\"BlackPearlCost\":0,\"FlyingDutchmanCost\":0,"
            "\"RotterdamCost\":0}");
  // The total is 630 for upgrades, 1000 gold in hand and 25000 for the nina. The 8000 for the
  // dying gull is in the record but not in the sum.
  EXPECT_EQ(record.calculateTotalGoldEarned(), 200 + 210 + 220 + 1000 + 25000);
  std::string problem;
  const std::optional<DataToSave> again = DataToSave::Parse(record.ToJson(), problem);
  ASSERT_TRUE(again) << problem;
  EXPECT_EQ(again->ToJson(), record.ToJson());

  DataToSave gull_and_empress;
  gull_and_empress.Name = "X";
  gull_and_empress.DyingGullCols = 8000;
  gull_and_empress.EmpressCost = 35000;
  EXPECT_EQ(gull_and_empress.calculateTotalGoldEarned(), 0) << "those two are not counted";
  EXPECT_EQ(DecodeAscii("A\xC5\xBD"), "A??");
}

// The device is ahead in some fields and the record in others, so both directions of the merge are
// seen. A speed count of 5 would mean 25, so the stored 30 stays; a health count of 4 means 180,
// above the default 100, so it is written.
TEST(SavedGameRecord, AMergeReplacesNameAndGoldButNeverLowersUpgradesOrShips) {
  PlayerDataWorld device;
  World& w = device.world;
  PlayerStats::SetZLATO(w, 9000);
  SecurePrefs::SetFloat(w, "SpeedUpgrade", 30);
  SecurePrefs::SetInt(w, "NumbOfUpgrades", 12);
  ShipCatalogue::SetOwned(w, "empress");
  DataToSave cloud;
  cloud.Name = "marko";
  cloud.Gold = 500;
  cloud.SpeedUpgrades = 5;
  cloud.HealthUpgrades = 4;
  cloud.LRROFUpgrades = 15;
  cloud.NumberOfUpgrades = 9;
  cloud.NinaCost = 25000;
  // Preparing the device may already have saved, so the merge is measured from here. It must write
  // everything with one save, not one for each field.
  const int saves = device.disk->saves;
  cloud.MergeInto(w);
  EXPECT_EQ(device.disk->saves, saves + 1) << "one save";
  EXPECT_EQ(PlayerStats::IME(w), "MARKO");
  EXPECT_EQ(PlayerStats::ZLATO(w), 500) << "replaced, even when lower";
  EXPECT_EQ(SecurePrefs::GetFloat(w, "SpeedUpgrade", 20), 30) << "never lowered";
  EXPECT_EQ(SecurePrefs::GetFloat(w, "HealthUpgrade", 100), 180);
  EXPECT_EQ(SecurePrefs::GetFloat(w, "LongRangeRof", -6.5f), -5.0f);
  EXPECT_TRUE(ShipCatalogue::IsNinaUnlocked(w));
  // The record holds 0 for the empress because it was never set. A zero price means "not in this
  // record" and must not take the ship away.
  EXPECT_TRUE(ShipCatalogue::IsEmpressUnlocked(w)) << "ships are only added";
  EXPECT_EQ(SecurePrefs::GetInt(w, "NumbOfUpgrades", 0), 12);
}

struct BadRecord {
  const char* name;
  std::string text;
};

TEST(SavedGameRecord, UnreadableRecordsAreRefusedWithTheReason) {
  // Starting from real ToJson output means that each edited case differs from a valid record in
  // one place only, so a refusal can be put down to that place.
  const std::string good = [] {
    DataToSave record;
    record.Name = "CAPTAIN";
    record.Gold = 100;
    return record.ToJson();
  }();
  // The text to replace must occur in the record. If a field is renamed, find returns npos and
  // replace throws, so the case fails loudly instead of testing an unchanged record.
  const auto with = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const BadRecord cases[] = {
      {"not JSON", "this is no record at all"},
      {"an array", "[1,2,3,4,5,6,7,8,9,10,11,12]"},
      {"gold as text", with("\"Gold\":100", "\"Gold\":\"100\"")},
      {"gold as a fraction", with("\"Gold\":100", "\"Gold\":100.5")},
      {"gold as true", with("\"Gold\":100", "\"Gold\":true")},
      {"negative gold", with("\"Gold\":100", "\"Gold\":-100")},
      {"huge gold", with("\"Gold\":100", "\"Gold\":99999999999999")},
      {"a huge count", with("\"SpeedUpgrades\":0", "\"SpeedUpgrades\":2147483647")},
      {"a negative ship", with("\"NinaCost\":0", "\"NinaCost\":-25000")},
      {"the name a number", with("\"Name\":\"CAPTAIN\"", "\"Name\":7")},
      {"no name", with("\"Name\":\"CAPTAIN\",", "")},
      {"no gold", with("\"Gold\":100,", "")},
      {"no ship", with(",\"RotterdamCost\":0", "")},
      {"a name of 200 letters", with("CAPTAIN", std::string(200, 'A'))},
      {"ten megabytes", with("CAPTAIN", std::string(10 * 1024 * 1024, 'A'))},
  };
  for (const BadRecord& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    EXPECT_FALSE(DataToSave::Parse(c.text, problem));
    // A refusal without a reason also fails, since the caller has only this text to show or log.
    EXPECT_FALSE(problem.empty());
  }
}

}  // namespace
}  // namespace bs
