/*
 * Buys stat upgrades and guns in the shipyard's three upgrade windows and checks price, gold,
 * level, stored values and row indicators after the purchases. UpgradeScene sets gold and owned
 * ships before the menu loads and opens the shipyard; Open and Close then move between it and a
 * window. Stat upgrades share one price that rises with each purchase in whichever row, so the
 * first test keeps a running tally across its rows. Guns are priced by the number already owned
 * and leave the level unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/data/ship_catalogue.h"
#include "tests/scene/menus/menu_scene.h"

namespace bs::menutest {
namespace {

// Rows share part names such as Button and Max, so the full path from the canvas is needed to say
// which row is meant.
std::string RowPart(std::string_view window, std::string_view row, std::string_view part) {
  return "MainMenu Canvas/" + std::string(window) + "/" + std::string(row) + "/" +
         std::string(part);
}

class UpgradeScene : public MenuScene {
 public:
  explicit UpgradeScene(int gold, std::vector<std::string> owned = {})
      : MenuScene({.before_load = [gold, owned](World& w) {
          PlayerStats::SetZLATO(w, gold);
          for (const std::string& ship : owned) ShipCatalogue::SetOwned(w, ship);
        }}) {
    // The press goes through a void method because a fatal assertion cannot stand in the
    // constructor itself.
    Press("ClickShopShips");
  }

  void Press(std::string_view name) {
    ASSERT_TRUE(driver.Click(name)) << driver.lastError();
    world.StepSeconds(2.1f, kFrame);
  }
  // Opens the window that holds the row, through the shipyard's stat buttons.
  void Open(std::string_view window) {
    // A window name outside these three presses nothing, and the check at the end then fails
    // unless that window is already showing. One stat button per window serves as the way in.
    if (window == "ShipUpgradesWindow")
      Press("MainMenu Canvas/ShopShipsPanel/ShipStatsButtons/Speed/Button");
    if (window == "LongRangeWindow")
      Press("MainMenu Canvas/ShopShipsPanel/GunStatsButtons/LongLarange/Button");
    if (window == "ShortRangeWindow")
      Press("MainMenu Canvas/ShopShipsPanel/GunStatsButtons/ShortRange/Button");
    ASSERT_TRUE(Shown(window));
  }
  void Close(std::string_view window) {
    Press("MainMenu Canvas/" + std::string(window) + "/BackButton");
  }
  int gold() { return PlayerStats::ZLATO(world); }
};

// One upgrade row and its course. The step is (ceiling - start) / steps: RotationSpeed gives (8 -
// 5) / 6 = 0.5, hence "5.5" first.
struct RowCase {
  const char* window;
  const char* row;
  const char* key;
  // Also the fallback when the key is read back, so a value never stored would read as the start
  // and miss the ceiling.
  float start;
  float ceiling;  // the Etruscan's own for the ship rows
  int steps;
  // The Rof rows hold negative numbers but show them without the sign: -6.5 plus a step of 0.1 is
  // -6.4, shown as "6.4".
  const char* first_value;  // shown after the first step
};

TEST(UpgradeRows, EachRowBuysStepsUpToItsCeilingWithThePriceAndTheLevelRising) {
  const RowCase rows[] = {
      {"ShipUpgradesWindow", "Speed", "SpeedUpgrade", 20, 26, 6, "21"},
      {"ShipUpgradesWindow", "RotationSpeed", "RotationSpeedUpgrade", 5, 8, 6, "5.5"},
      {"ShipUpgradesWindow", "Health", "HealthUpgrade", 100, 220, 6, "120"},
      {"LongRangeWindow", "LongRangeDamage", "LongRangeDamage", 20, 35, 15, "21"},
      {"LongRangeWindow", "LongRangeRange", "LongRangeRange", 150, 300, 15, "160"},
      {"LongRangeWindow", "LongRangeRof", "LongRangeRof", -6.5f, -5, 15, "6.4"},
      {"ShortRangeWindow", "ShortRangeDamage", "ShortRangeDamage", 10, 25, 15, "11"},
      {"ShortRangeWindow", "ShortRangeRange", "ShortRangeRange", 50, 155, 15, "57"},
      {"ShortRangeWindow", "ShortRangeRof", "ShortRangeRof", -3.5f, -2, 15, "3.4"},
  };
  // One scene serves all the rows because the price depends on the purchases made in earlier ones.
  // The 108 steps cost 79380 together, well within the gold.
  UpgradeScene scene(1000000);
  int bought = 0;
  int gold = scene.gold();
  for (const RowCase& c : rows) {
    SCOPED_TRACE(c.row);
    scene.Open(c.window);
    const std::string button = RowPart(c.window, c.row, "Button");
    for (int step = 0; step < c.steps; ++step) {
      // The count runs on from row to row: Speed pays 200 to 250 for its six steps, and
      // RotationSpeed begins at 260.
      const int price = 200 + 10 * bought;
      ASSERT_EQ(scene.TextOf(RowPart(c.window, c.row, "Button/UpgradeCost")),
                std::to_string(price));
      ASSERT_TRUE(
          scene.Shown(RowPart(c.window, c.row, "UpgradeFieldsEmty/" + std::to_string(step))));
      // Clicks without the 2.1 seconds that Press adds, so gold, level and indicators are expected
      // to follow the purchase at once.
      ASSERT_TRUE(scene.driver.Click(button)) << scene.driver.lastError();
      ++bought;
      gold -= price;
      ASSERT_EQ(scene.gold(), gold);
      // The level starts at 1 and gains one for each upgrade bought, while NumbOfUpgrades starts
      // at 0.
      ASSERT_EQ(PlayerStats::NIVO(scene.world), 1 + bought);
      ASSERT_EQ(SecurePrefs::GetInt(scene.world, "NumbOfUpgrades", 0), bought);
      ASSERT_TRUE(
          scene.Shown(RowPart(c.window, c.row, "UpgradeFieldsFull/" + std::to_string(step))));
      if (step == 0) {
        EXPECT_EQ(scene.TextOf(RowPart(c.window, c.row, "Value")), c.first_value);
      }
    }
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(scene.world, c.key, c.start), c.ceiling);
    // At the ceiling the button gives way to the Max mark, which leaves nothing to press for a
    // further step.
    EXPECT_FALSE(scene.Shown(button)) << "complete";
    EXPECT_TRUE(scene.Shown(RowPart(c.window, c.row, "Max")));
    EXPECT_FALSE(scene.Shown(RowPart(c.window, c.row, "UpgradeAmount")));
    EXPECT_EQ(PlayerStats::widgets(scene.world).ZLATO_TXT->text(), std::to_string(gold));
    scene.Close(c.window);
  }
  EXPECT_EQ(scene.TextOf("MainMenu Canvas/ShopShipsPanel/ShipStatsButtons/Speed/Button/Text"),
            "26 Km/h");
  EXPECT_EQ(scene.TextOf("MainMenu Canvas/ShopShipsPanel/ShipStatsButtons/Health/Button/Text"),
            "220 Hp");
}

TEST(UpgradeRows, AFirstUpgradeCosts200AndRaisesEveryRowsPriceTo210) {
  // 250 pays the first 200 and leaves 50, short of the next price of 210.
  UpgradeScene scene(250);
  scene.Open("ShipUpgradesWindow");
  EXPECT_EQ(scene.TextOf(RowPart("ShipUpgradesWindow", "Health", "Button/UpgradeCost")), "200");
  ASSERT_TRUE(scene.driver.Click(RowPart("ShipUpgradesWindow", "Health", "Button")));
  EXPECT_EQ(scene.gold(), 50);
  for (const char* row : {"Speed", "RotationSpeed", "Health"}) {
    EXPECT_EQ(scene.TextOf(RowPart("ShipUpgradesWindow", row, "Button/UpgradeCost")), "210") << row;
  }
  // The click itself succeeds, since the button is still there; the refusal shows only in the
  // unchanged gold, speed and level.
  ASSERT_TRUE(scene.driver.Click(RowPart("ShipUpgradesWindow", "Speed", "Button")));
  EXPECT_EQ(scene.gold(), 50) << "short of gold: nothing bought";
  EXPECT_EQ(SecurePrefs::GetFloat(scene.world, "SpeedUpgrade", 20), 20);
  EXPECT_EQ(PlayerStats::NIVO(scene.world), 2);
  scene.Close("ShipUpgradesWindow");
  scene.Open("LongRangeWindow");
  EXPECT_EQ(scene.TextOf(RowPart("LongRangeWindow", "LongRangeRof", "Button/UpgradeCost")), "210")
      << "a row shown later shows the risen price too";
}

struct GunCase {
  const char* ship;
  // The list starts at the last owned ship, the junk, though the Etruscan is current until the
  // first press. So the scout takes two presses (Etruscan, scout), the junk three, and the
  // Etruscan none.
  int steps_to_ship;  // presses of the next owned ship, from the last one owned
  int deck_max;
  // Half the broadside guns, with a half rounded to the even number: 7 gives 3.5 and so 4, 13
  // gives 6.5 and so 6, and 6 gives 3.
  int side_max;
};

TEST(GunShop, BuysGunsToEachLimitOfTheShipWithTheSideLimitHalvedToEven) {
  // The scout carries 7 broadside guns (4 a side), the junk 13 (6 a side), the first ship 6.
  const GunCase cases[] = {
      {"Etruscan", 0, 2, 3},
      {"greek_scout", 2, 2, 4},
      {"chinese_junk", 3, 3, 6},
  };
  for (const GunCase& c : cases) {
    SCOPED_TRACE(c.ship);
    UpgradeScene scene(1000000, {"greek_scout", "chinese_junk"});
    for (int i = 0; i < c.steps_to_ship; ++i) scene.Press("ClickNextUnlockedShip");
    ASSERT_EQ(ShipCatalogue::TrenutniBrod(scene.world), c.ship);
    scene.Open("LongRangeWindow");
    int gold = scene.gold();
    // Two deck guns come with the ship and the next costs 500 times the number owned, so the
    // junk's third costs 1000. Where the limit is 2 the loop buys nothing and the row must show
    // Max straight away.
    for (int owned = 2; owned < c.deck_max; ++owned) {
      ASSERT_EQ(scene.TextOf(RowPart("LongRangeWindow", "ShopLongRange", "Button/UpgradeCost")),
                std::to_string(owned * 500));
      ASSERT_TRUE(scene.driver.Click(RowPart("LongRangeWindow", "ShopLongRange", "Button")));
      gold -= owned * 500;
      ASSERT_EQ(scene.gold(), gold);
    }
    EXPECT_EQ(SecurePrefs::GetInt(scene.world, "NumbLongRangeGuns", 2), c.deck_max);
    EXPECT_TRUE(scene.Shown(RowPart("LongRangeWindow", "ShopLongRange", "Max")));
    EXPECT_FALSE(scene.Shown(RowPart("LongRangeWindow", "ShopLongRange", "Button")));
    scene.Close("LongRangeWindow");

    scene.Open("ShortRangeWindow");
    // Each side counts its own guns from 3, so the right side starts at 900 again after the left
    // is full. For the junk that is 900 + 1200 + 1500 = 3600 a side.
    for (const char* side : {"ShopSRLeft", "ShopSRRight"}) {
      for (int owned = 3; owned < c.side_max; ++owned) {
        ASSERT_EQ(scene.TextOf(RowPart("ShortRangeWindow", side, "Button/UpgradeCost")),
                  std::to_string(owned * 300));
        ASSERT_TRUE(scene.driver.Click(RowPart("ShortRangeWindow", side, "Button")));
        gold -= owned * 300;
        ASSERT_EQ(scene.gold(), gold);
      }
      EXPECT_TRUE(scene.Shown(RowPart("ShortRangeWindow", side, "Max"))) << side;
      // Indicators are numbered from 0, so the last gun allowed fills number side_max - 1 and
      // number side_max is the first beyond the limit.
      EXPECT_TRUE(scene.Shown(RowPart("ShortRangeWindow", side,
                                      "UpgradeFieldsFull/" + std::to_string(c.side_max - 1))));
      EXPECT_FALSE(scene.Shown(
          RowPart("ShortRangeWindow", side, "UpgradeFieldsEmty/" + std::to_string(c.side_max))))
          << "indicators past the limit stay as they were";
    }
    EXPECT_EQ(SecurePrefs::GetInt(scene.world, "NumbLeftShortRangeGuns", 3), c.side_max);
    EXPECT_EQ(SecurePrefs::GetInt(scene.world, "NumbRightShortRangeGuns", 3), c.side_max);
    EXPECT_EQ(PlayerStats::NIVO(scene.world), 1) << "guns do not raise the level";
    EXPECT_EQ(PlayerStats::widgets(scene.world).ZLATO_TXT->text(), std::to_string(gold));
  }
}

}  // namespace
}  // namespace bs::menutest
