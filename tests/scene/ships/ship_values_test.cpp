/*
 * Checks the numbers a ship starts with and the masked types that can hold such numbers. The ship
 * tests write bonuses or stored upgrades into a fresh world, spawn a ship and read its speed, turn
 * rate and health back at once. The settings must therefore be in place before the spawn, as no
 * frame runs in between.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "game/core/masked.h"
#include "game/data/secure_prefs.h"
#include "tests/scene/ships/ship_scene.h"

namespace bs::shiptest {
namespace {

TEST(MaskedValue, HoldsTheEffectiveValueWithoutStoringItAsItself) {
  MaskedInt health(250);
  MaskedFloat speed(6.5f);
  int raw_int = 0;
  float raw_float = 0;
  // Copies the object's leading bytes as they lie in memory, going round Get, which would return
  // the effective value.
  std::memcpy(&raw_int, &health, sizeof raw_int);
  std::memcpy(&raw_float, &speed, sizeof raw_float);
  EXPECT_NE(raw_int, 250);
  EXPECT_NE(raw_float, 6.5f);
  EXPECT_EQ(health.Get(), 250);
  EXPECT_EQ(speed.Get(), 6.5f);

  MaskedInt copy = health;
  // The change must stay in the copy: it drops to 250 - 30 = 220 while the source keeps 250.
  copy.Add(-30);
  EXPECT_EQ(copy.Get(), 220);
  EXPECT_EQ(health.Get(), 250);
}

struct BonusCase {
  const char* what;
  // The cases use -1 for no bonus, 0 for speed, 1 for turn rate and 2 for health; the values 3, 6
  // and 8 leave the ship as it is. Which of the three fields holds a number does not matter, just
  // which kinds are present.
  int bonus, yearly, monthly;
  float speed_bonus, turn_bonus;
  int health_bonus;
};

void PrintTo(const BonusCase& c, std::ostream* os) {
  *os << c.what;
}

class ShipBonus : public testing::TestWithParam<BonusCase> {};

// The upgrades at their start values: 20 km/h, 5 degrees per second, 100 health.
TEST_P(ShipBonus, AtMostOneBonusAndSpeedBeforeTurnBeforeHealth) {
  const BonusCase& c = GetParam();
  ShipScene scene;
  GameData& data = GameData::Of(scene.world);
  data.BONUS = c.bonus;
  data.BONUS_YEARLY = c.yearly;
  data.BONUS_MONTHLY = c.monthly;
  ShipController& ship = scene.Spawn("Etruscan", {0, 0, 0});
  // The upgrade is stored in km/h but the ship reports metres per second, so the base is 20 / 3.6,
  // about 5.56, and the bonus is added after the conversion.
  EXPECT_NEAR(ship.Speed(), 20.0f / 3.6f + c.speed_bonus, 1e-4f) << c.what;
  EXPECT_NEAR(ship.RotationSpeed(), 5.0f + c.turn_bonus, 1e-4f) << c.what;
  EXPECT_EQ(ship.Health(), 100 + c.health_bonus) << c.what;
  EXPECT_EQ(ship.CurentHealth(), ship.Health()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShipBonus,
    testing::Values(BonusCase{"none", -1, -1, -1, 0, 0, 0},
                    BonusCase{"health and speed: speed only", 2, -1, 0, 1.38f, 0, 0},
                    BonusCase{"turn rate from the yearly top ten", -1, 1, -1, 0, 2.5f, 0},
                    BonusCase{"turn before health", 2, 1, -1, 0, 2.5f, 0},
                    BonusCase{"health alone", -1, -1, 2, 0, 0, 100},
                    BonusCase{"a gun bonus is not the ship's", 6, 3, 8, 0, 0, 0}));

// The first three fields are the stored upgrades, with the speed in km/h; the wanted speed is in
// metres per second.
struct UpgradeCase {
  float speed_kmh, turn, health;
  float want_speed, want_turn;
  int want_health;
};

void PrintTo(const UpgradeCase& c, std::ostream* os) {
  *os << "speed " << c.speed_kmh << " km/h, turn " << c.turn << ", health " << c.health;
}

class ShipUpgrades : public testing::TestWithParam<UpgradeCase> {};

TEST_P(ShipUpgrades, AreClampedAndHealthRoundsHalfToEven) {
  const UpgradeCase& c = GetParam();
  ShipScene scene;
  SecurePrefs::SetFloat(scene.world, "SpeedUpgrade", c.speed_kmh);
  SecurePrefs::SetFloat(scene.world, "RotationSpeedUpgrade", c.turn);
  SecurePrefs::SetFloat(scene.world, "HealthUpgrade", c.health);
  ShipController& ship = scene.Spawn("greek_scout", {0, 0, 0});
  // The wanted speeds are written with two decimals, hence the wide tolerance: 35 / 3.6 is 9.7222
  // against 9.72.
  EXPECT_NEAR(ship.Speed(), c.want_speed, 0.005f);
  EXPECT_NEAR(ship.RotationSpeed(), c.want_turn, 1e-5f);
  EXPECT_EQ(ship.Health(), c.want_health);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShipUpgrades,
                         testing::Values(UpgradeCase{50, 20, 99.6f, 9.72f, 12.5f, 100},
                                         UpgradeCase{10, 1, 150.5f, 5.56f, 5.0f, 150},
                                         UpgradeCase{27, 8, 151.5f, 7.5f, 8.0f, 152},
                                         UpgradeCase{35, 12.5f, 900, 9.72f, 12.5f, 400}));

TEST(ShipValues, OtherShipsKeepTheirTemplateValuesAndTheirRewardIsTheTemplates) {
  ShipScene scene;
  // This bonus would raise the speed of the player's ship, so an unchanged 6.8 shows that it
  // passes the AI ship by.
  GameData::Of(scene.world).BONUS = 0;
  ShipController& ai = scene.Spawn("AI_empress", {0, 0, 0});
  EXPECT_TRUE(ai.IsAi);
  EXPECT_FLOAT_EQ(ai.Speed(), 6.8f);
  EXPECT_EQ(ai.Health(), 300);
  EXPECT_EQ(ai.DamageReward(), ai.MyDamegaReward);
  EXPECT_EQ(ai.DamageReward(), 22);
}

}  // namespace
}  // namespace bs::shiptest
