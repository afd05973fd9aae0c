/*
 * Walks one player from the main menu's shop into an online battle and checks that the ship and
 * port bought there are the ones the battle uses. Purchases are followed through the gold balance,
 * then the battle's own ship and map are inspected.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_test_driver.h"
#include "game/data/player_stats.h"
#include "game/data/ship_catalogue.h"
#include "tests/peers/online/battle_room_peers.h"

namespace bs::onlinetest {
namespace {

TEST(MenuToBattle, TheShipAndThePortBoughtAndChosenInTheMenuAreTheNextBattles) {
  BattleRoom room;
  const std::size_t i = room.Add();
  World& w = room.world(i);
  ui::InstallUiSystems(w);
  w.FindSystem<Input>()->SetScreenSize(1280, 720);
  // Enough for both purchases: 6000 less 3000 for the ship leaves 3000, and less 2000 for the port
  // leaves 1000.
  PlayerStats::SetZLATO(w, 6000);
  w.scenes().LoadScene("MainMenu");
  w.StepFrames(3, kFrame);
  UiTestDriver driver(w);
  const auto press = [&](std::string_view name) {
    ASSERT_TRUE(driver.Click(name)) << driver.lastError();
    w.StepSeconds(2.1f, kFrame);
  };
  press("ClickShopShips");
  press("ShowLockedShips");
  press("BuyShipForGold");
  ASSERT_EQ(PlayerStats::ZLATO(w), 3000) << "the scout bought";
  press("OpenPorts");
  press("NextPort");
  press("BuyPortButton");
  press("UsethisPortButton");
  press("ClosePorts");
  ASSERT_EQ(PlayerStats::ZLATO(w), 1000) << "the fjord bought";
  press("closeShopShips");
  // Clicked without press, which steps this World alone; the wait below steps through the room,
  // whose peers must exchange messages.
  ASSERT_TRUE(driver.Click("ClickBattle")) << driver.lastError();

  ASSERT_TRUE(room.StepUntil([&] { return room.InRoom(i) && room.MyShipAfloat(i); }, 30));
  EXPECT_EQ(w.scenes().activeSceneName(), "BattleMap");
  EXPECT_EQ(ShipCatalogue::TrenutniBrod(w), "greek_scout");
  EXPECT_NE(room.data(i).MY_SHIP->name().find("greek_scout"), std::string::npos)
      << room.data(i).MY_SHIP->name();
  ASSERT_NE(room.map(i).CurrentMap.get(), nullptr);
  EXPECT_EQ(room.map(i).CurrentMap->name(), "GreyFjord");
}

}  // namespace
}  // namespace bs::onlinetest
