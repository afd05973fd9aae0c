/*
 * Tests the state a battle starts from: the GameData record of a World and its starting values,
 * the lookup of a BattleBonus in three bonus slots, and the captain name taken into battle. Tests
 * that need state build their own World or PlayerDataWorld, write fields or preferences on it, and
 * read them back through GameData::Of, SecurePrefs or BattleCaptainName. Because the state hangs
 * on a World, no test leaves anything behind for the next.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <regex>

#include "game/core/battle_bonus.h"
#include "game/core/game_data.h"
#include "game/data/captain_name.h"
#include "game/data/secure_prefs.h"
#include "tests/unit/player_data/player_data_world.h"

namespace bs {
namespace {

using testing_support::PlayerDataWorld;

// An id not yet fetched is an empty optional, while points and bonuses use -1, so a score of 0 or
// bonus number 0 stays distinct from nothing.
TEST(GameData, StartsWithNothingFetchedNoBonusAndFreeForAll) {
  World world;
  const GameData& data = GameData::Of(world);
  EXPECT_FALSE(data.SESIONID.has_value());
  EXPECT_FALSE(data.YEARLY_SCORE_ID.has_value());
  EXPECT_FALSE(data.MONTHLY_SCORE_ID.has_value());
  EXPECT_EQ(data.YearlyLastPoints, -1);
  EXPECT_EQ(data.MonthlyLastPoints, -1);
  EXPECT_EQ(data.TempYearlyPoints, -1);
  EXPECT_EQ(data.TempMonthlyPoints, -1);
  EXPECT_TRUE(data.YearPlayers.empty() && data.YearScore.empty());
  EXPECT_TRUE(data.MonthPlayers.empty() && data.MonthScore.empty());
  EXPECT_FALSE(data.IsSaveScore);
  EXPECT_EQ(data.BONUS, -1);
  EXPECT_EQ(data.BONUS_YEARLY, -1);
  EXPECT_EQ(data.BONUS_MONTHLY, -1);
  EXPECT_FALSE(data.IS_CREATE_ROOM);
  EXPECT_EQ(data.GAME_TYPE, GameType::FreeForAll);
  EXPECT_TRUE(data.ALL_SHIPS.empty());
  EXPECT_EQ(data.MY_SHIP, nullptr);
  EXPECT_TRUE(data.MY_SHIP_NAME.empty());
  EXPECT_FALSE(data.IS_CONNECTION_OK);
  // The numeric values are pinned too, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(GameType::FreeForAll), 0);
  EXPECT_EQ(static_cast<int>(GameType::TeamBattle), 1);
}

struct BonusSlotsCase {
  int bonus, yearly, monthly;
  BattleBonus asked;
  bool held;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of BonusSlotsCase.
void PrintTo(const BonusSlotsCase& c, std::ostream* os) {
  *os << "slots " << c.bonus << "/" << c.yearly << "/" << c.monthly << ", bonus "
      << static_cast<int>(c.asked);
}

class BonusSlots : public testing::TestWithParam<BonusSlotsCase> {};

TEST_P(BonusSlots, ABonusIsHeldWhenAnyOfTheThreeSlotsHoldsItsNumber) {
  World world;
  GameData& data = GameData::Of(world);
  data.BONUS = GetParam().bonus;
  data.BONUS_YEARLY = GetParam().yearly;
  data.BONUS_MONTHLY = GetParam().monthly;
  EXPECT_EQ(HasBonus(data, GetParam().asked), GetParam().held);
}

// With all slots at -1 even bonus 0 is not held. In 2/5/7 the bonus asked for has number 6, which
// lies between slot values but equals none of them, and 1/1/1 shows that a repeated number still
// counts as held.
INSTANTIATE_TEST_SUITE_P(
    Cases, BonusSlots,
    testing::Values(BonusSlotsCase{-1, -1, -1, BattleBonus::kShipsSpeed, false},
                    BonusSlotsCase{0, -1, -1, BattleBonus::kShipsSpeed, true},
                    BonusSlotsCase{-1, 4, -1, BattleBonus::kLongRangeGunsRange, true},
                    BonusSlotsCase{-1, -1, 8, BattleBonus::kShortRangeGunsRateOfFire, true},
                    BonusSlotsCase{2, 5, 7, BattleBonus::kShortRangeGunsDamage, false},
                    BonusSlotsCase{1, 1, 1, BattleBonus::kShipsRotationSpeed, true},
                    BonusSlotsCase{6, -1, -1, BattleBonus::kShipsArmor, false}));

TEST(BattleBonus, NumbersRunFromZeroToEightAsTheMenuDrawsThem) {
  const BattleBonus table[] = {BattleBonus::kShipsSpeed,
                               BattleBonus::kShipsRotationSpeed,
                               BattleBonus::kShipsArmor,
                               BattleBonus::kLongRangeGunsDamage,
                               BattleBonus::kLongRangeGunsRange,
                               BattleBonus::kLongRangeGunsRateOfFire,
                               BattleBonus::kShortRangeGunsDamage,
                               BattleBonus::kShortRangeGunsRange,
                               BattleBonus::kShortRangeGunsRateOfFire};
  // This has to abort the test before the loop: with a shorter table, table[number] would read
  // past its end.
  ASSERT_EQ(std::size(table), static_cast<std::size_t>(kBonusCount));
  for (int number = 0; number < kBonusCount; ++number) {
    EXPECT_EQ(static_cast<int>(table[number]), number);
  }
  EXPECT_EQ(kNoBonus, -1);
}

// Writes go to red alone. Blue must still read its defaults, which shows that game state and
// stored progress belong to a World and not to the process.
TEST(TwoWorlds, NeverSeeEachOthersGameStateOrProgress) {
  PlayerDataWorld red("device-red");
  PlayerDataWorld blue("device-blue");
  GameData::Of(red.world).GAME_TYPE = GameType::TeamBattle;
  GameData::Of(red.world).BONUS = 4;
  GameData::Of(red.world).ALL_SHIPS.push_back(red.world.CreateObject("Etruscan"));
  SecurePrefs::SetInt(red.world, "ZLATO", 500);

  EXPECT_EQ(GameData::Of(blue.world).GAME_TYPE, GameType::FreeForAll);
  EXPECT_EQ(GameData::Of(blue.world).BONUS, -1);
  EXPECT_TRUE(GameData::Of(blue.world).ALL_SHIPS.empty());
  EXPECT_EQ(SecurePrefs::GetInt(blue.world, "ZLATO", 0), 0);
  EXPECT_EQ(GameData::Of(red.world).ALL_SHIPS.size(), 1u);
  EXPECT_EQ(&GameData::Of(red.world), &GameData::Of(red.world));
}

// This plain World has no Preferences system, unlike PlayerDataWorld. The value can still be read
// back in the same World, and the log says there is no store.
TEST(TwoWorlds, AWorldWithoutAStoreKeepsPreferencesInMemory) {
  World world;
  SecurePrefs::SetInt(world, "ZLATO", 12);
  EXPECT_EQ(SecurePrefs::GetInt(world, "ZLATO", 0), 12);
  EXPECT_TRUE(world.log().Contains("no store"));
}

struct NameCase {
  std::string_view stored;
  bool becomes_guest;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.stored) << (c.becomes_guest ? " sails as a guest" : " is kept");
}

class BattleCaptain : public testing::TestWithParam<NameCase> {};

TEST_P(BattleCaptain, DefaultOrEmptyNameSailsAsGuestAndOthersUnchanged) {
  Rng rng(7);
  const std::string name = BattleCaptainName(GetParam().stored, rng);
  if (GetParam().becomes_guest) {
    // The first digit is 1 to 9, so a guest number lies between 100000 and 999999.
    EXPECT_TRUE(std::regex_match(name, std::regex("GUEST_[1-9][0-9]{5}"))) << name;
  } else {
    EXPECT_EQ(name, GetParam().stored);
  }
}

// The default name is matched whole and without regard to case: vAvAd786 becomes a guest, but an
// extra digit or a leading space makes it another name. A stored name that already looks like a
// guest's, such as GUEST_123456, is kept and not drawn again.
INSTANTIATE_TEST_SUITE_P(Names, BattleCaptain,
                         testing::Values(NameCase{"Vavad786", true}, NameCase{"VAVAD786", true},
                                         NameCase{"vavad786", true}, NameCase{"vAvAd786", true},
                                         NameCase{"", true}, NameCase{"GUEST", false},
                                         NameCase{"GUEST_123456", false},
                                         NameCase{"GUESTHOUSE", false},
                                         NameCase{"Vavad7860", false}, NameCase{" Vavad786", false},
                                         NameCase{"KAPETAN", false}));

TEST(BattleCaptain, GuestNumbersComeFromTheWorldsRandomNumbersAcrossTheirRange) {
  PlayerDataWorld first;
  PlayerDataWorld second;
  int lowest = 1000000;
  int highest = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::string name = BattleCaptainName(first.world);
    EXPECT_EQ(name, BattleCaptainName(second.world)) << "same seed, same guest";
    // GUEST_ is six characters long, so GUEST_123456 gives 123456.
    const int number = std::stoi(name.substr(6));
    lowest = std::min(lowest, number);
    highest = std::max(highest, number);
  }
  EXPECT_GE(lowest, 100000);
  EXPECT_LE(highest, 999999);
  // With evenly spread draws about one in ninety lands in each end band, so 2000 draws should hit
  // each some 22 times.
  EXPECT_LT(lowest, 110000);
  EXPECT_GT(highest, 990000);
}

TEST(BattleCaptain, StoredNameIsUsedAndNothingIsWritten) {
  PlayerDataWorld device;
  device.prefs.SetString("IME", "KAPETAN");
  // Taken after SetString, which saves by itself, so a later increase could come only from
  // BattleCaptainName.
  const int saves = device.disk->saves;
  EXPECT_EQ(BattleCaptainName(device.world), "KAPETAN");
  EXPECT_EQ(device.disk->saves, saves);
}

}  // namespace
}  // namespace bs
