/*
 * Drives the main menu's shipyard, fleet panel and port panel through button presses and checks
 * the gold, ownership, current ship and usage events that result. ShopScene hands gold and owned
 * ships to the menu's before_load hook, then opens the shipyard; the tests press buttons by name
 * and read back labels, preferences and the catalogue. Gold set in mid-test counts at the next
 * purchase. The shipyard tests read ownership from ShipCatalogue, the fleet test from the ship0
 * and ship2 preferences, and a fleet purchase leaves the catalogue's flag unset.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/data/ship_catalogue.h"
#include "game/menus/ship_stats.h"
#include "tests/scene/menus/menu_scene.h"

namespace bs::menutest {
namespace {

constexpr std::string_view kCanvas = "MainMenu Canvas/";

std::string PathOf(std::string_view inside) {
  return std::string(kCanvas) + std::string(inside);
}

// The usage events the menu sent, as (name, ship) pairs.
std::vector<std::pair<std::string, std::string>> Events(const FakeHttpTransport& http) {
  std::vector<std::pair<std::string, std::string>> events;
  for (const HttpRequest& request : http.requests()) {
    // Requests to other addresses are skipped, so tests can compare the whole result and also
    // catch a surplus event.
    if (request.url.find("/v1/events") == std::string::npos) continue;
    const auto body = nlohmann::json::parse(request.body);
    events.emplace_back(body.at("name").get<std::string>(),
                        body.at("parameters").at("ShipsName").get<std::string>());
  }
  return events;
}

class ShopScene : public MenuScene {
 public:
  explicit ShopScene(int gold, std::vector<std::string> owned = {})
      : MenuScene({.before_load = [gold, owned](World& w) {
          // Gold and ship names are captured by value, so the hook holds its own copies and does
          // not lean on the constructor's parameters.
          PlayerStats::SetZLATO(w, gold);
          for (const std::string& ship : owned) ShipCatalogue::SetOwned(w, ship);
        }}) {
    // A fatal ASSERT returns from its function and cannot stand in a constructor, so a failed
    // click is recorded and construction goes on.
    EXPECT_TRUE(driver.Click("ClickShopShips")) << driver.lastError();
  }

  ShipStats& shop() { return *world.Find<ShipStats>(); }
  int gold() { return PlayerStats::ZLATO(world); }
  // Presses a button of the shipyard and lets the menu's transitions end.
  void Press(std::string_view name) {
    // On failure this leaves Press alone; the calling test carries on with its next line.
    ASSERT_TRUE(driver.Click(name)) << driver.lastError();
    world.StepSeconds(2.1f, kFrame);
  }
};

TEST(ShipShop, AFreshInstallationOwnsTheFirstShipAndBrowsesTheOtherFiveWithWrapAround) {
  ShopScene scene(0);
  ShipStats& shop = scene.shop();
  EXPECT_EQ(shop.UnlockedShips, std::vector<std::string>{"Etruscan"});
  EXPECT_EQ(shop.lockedShips, (std::vector<std::string>{"greek_scout", "dying_gull", "chinese_junk",
                                                        "nina", "empress"}));
  EXPECT_EQ(scene.TextOf("ShipName"), "ETRUSCAN");
  EXPECT_FALSE(scene.Shown("BuyShipForGold")) << "an owned ship is not for sale";
  EXPECT_EQ(scene.TextOf("MaxSpeed"), "MAX <b><color=navy>26</color></b> Km/h");
  EXPECT_EQ(scene.TextOf("MaxShortRangeGuns"), "GUNS <b><color=navy>6</color></b>");

  scene.Press("ShowLockedShips");
  // Six names for five ships: the last repeats the first, so the sixth round checks the wrap
  // forward.
  const char* forward[] = {"GREEK SCOUT", "DYING GULL", "CHINESE JUNK",
                           "NINA",        "EMPRESS",    "GREEK SCOUT"};
  const char* prices[] = {"3000", "8000", "15000", "25000", "35000", "3000"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scene.TextOf("ShipName"), forward[i]);
    EXPECT_EQ(scene.TextOf("MyShipName"), forward[i]);
    EXPECT_EQ(scene.TextOf("ShipsPrice"), prices[i]);
    EXPECT_TRUE(scene.Shown("BuyShipForGold"));
    // i % 5 wraps the index as the shop does: round 5 looks at lockedShips[0], the greek_scout
    // again.
    EXPECT_TRUE(scene.Shown(shop.lockedShips[static_cast<std::size_t>(i % 5)]))
        << "the model on show";
    scene.Press("ClickNextLockedShip");
  }
  // Opening the list again starts it at the first ship. Six forward presses had left it on the
  // second (6 % 5 = 1), from where one step back would give GREEK SCOUT instead of EMPRESS.
  scene.Press("ShowLockedShips");
  scene.Press("ClickPreviousLockedShip");
  EXPECT_EQ(scene.TextOf("ShipName"), "EMPRESS");
  EXPECT_EQ(ShipCatalogue::TrenutniBrod(scene.world), "Etruscan")
      << "browsing ships for sale does not change the current ship";
}

TEST(ShipShop, TooLittleGoldBuysNothingAndEnoughBuysTheShipOnShowInOneGo) {
  // One gold piece short of the NINA's 25000, to pin the exact boundary of the price check.
  ShopScene scene(24999);
  scene.Press("ShowLockedShips");
  for (int i = 0; i < 3; ++i) scene.Press("ClickNextLockedShip");
  ASSERT_EQ(scene.TextOf("ShipName"), "NINA");
  scene.Press("BuyShipForGold");
  EXPECT_EQ(scene.gold(), 24999);
  EXPECT_FALSE(ShipCatalogue::IsNinaUnlocked(scene.world));
  EXPECT_TRUE(Events(*scene.http).empty());

  // Exactly the price is enough: 25000 - 25000 leaves 0. The same button that was refused above
  // now buys, without reopening the shop.
  PlayerStats::SetZLATO(scene.world, 25000);
  scene.Press("BuyShipForGold");
  EXPECT_EQ(scene.gold(), 0);
  EXPECT_TRUE(ShipCatalogue::IsNinaUnlocked(scene.world));
  // A shipyard purchase also makes the new ship the current one, unlike a purchase in the fleet
  // panel.
  EXPECT_EQ(ShipCatalogue::TrenutniBrod(scene.world), "nina");
  EXPECT_EQ(scene.TextOf("ShipscoinsText"), "0") << "the menu's gold labels follow the purchase";
  EXPECT_EQ(PlayerStats::widgets(scene.world).ZLATO_TXT->text(), "0");
  EXPECT_EQ(scene.shop().UnlockedShips, (std::vector<std::string>{"Etruscan", "nina"}));
  EXPECT_TRUE(scene.Shown("nina"));
  EXPECT_FALSE(scene.Shown("BuyShipForGold"));
  EXPECT_EQ(Events(*scene.http),
            (std::vector<std::pair<std::string, std::string>>{{"1. Ship", "nina"}}));
}

struct EventCase {
  std::vector<std::string> owned;
  // Steps count through the ships still for sale, so owned ones drop out: with greek_scout owned
  // the list begins dying_gull, chinese_junk, and one step reaches the junk.
  int steps;  // from the first ship for sale
  const char* ship;
  const char* event;
};

// The greek_scout, chinese_junk and nina each raise the number; the dying_gull does not. Bought
// after those three it still reports "3. Ship", and bought with none of them owned it reports "5.
// Ship".
TEST(ShipShop, TheUsageEventCountsTheMarkerShipsOwnedAfterThePurchase) {
  const EventCase cases[] = {
      {{}, 1, "dying_gull", "5. Ship"},
      {{}, 0, "greek_scout", "1. Ship"},
      {{"greek_scout"}, 1, "chinese_junk", "2. Ship"},
      {{"greek_scout", "chinese_junk"}, 1, "nina", "3. Ship"},
      {{"greek_scout", "chinese_junk", "nina"}, 0, "dying_gull", "3. Ship"},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.ship);
    // A new scene for each case keeps its event list to one purchase, and 100000 covers the
    // dearest ship.
    ShopScene scene(100000, c.owned);
    scene.Press("ShowLockedShips");
    for (int i = 0; i < c.steps; ++i) scene.Press("ClickNextLockedShip");
    scene.Press("BuyShipForGold");
    EXPECT_TRUE(ShipCatalogue::IsOwned(scene.world, c.ship));
    EXPECT_EQ(Events(*scene.http),
              (std::vector<std::pair<std::string, std::string>>{{c.event, c.ship}}));
  }
}

TEST(ShipShop, OwnedShipsBrowseAsTheCurrentShipWithWrapAround) {
  ShopScene scene(0, {"dying_gull", "empress"});
  // The list starts at the last owned ship; forward from it wraps to the first ship.
  const char* order[] = {"Etruscan", "dying_gull", "empress", "Etruscan"};
  for (const char* ship : order) {
    scene.Press("ClickNextUnlockedShip");
    // Browsing owned ships changes the current ship at each press, whereas browsing ships for sale
    // leaves it alone.
    EXPECT_EQ(ShipCatalogue::TrenutniBrod(scene.world), ship);
    EXPECT_TRUE(scene.Shown(ship));
  }
  scene.Press("ClickPreviousUnlockedShip");
  EXPECT_EQ(ShipCatalogue::TrenutniBrod(scene.world), "empress") << "back past the first ship";
}

TEST(ShipSelection, BuysByIndexVibratesWhenShortAndChoosesWithoutTheOwnershipFlag) {
  ShopScene scene(3000);
  scene.Press("OpenFleet");
  EXPECT_EQ(scene.prefs->GetInt("ship0"), 1);
  EXPECT_FALSE(scene.Shown(PathOf("ShipSelectionPanel/Entry0/Lock0")));
  EXPECT_TRUE(scene.Shown(PathOf("ShipSelectionPanel/Entry2/Lock2")));
  EXPECT_TRUE(scene.Shown("UsethisshipButton"));
  // Two presses lead from entry 0 to entry 2, the index behind Lock2 and the ship2 preference.
  scene.Press("NextShip");
  scene.Press("NextShip");
  EXPECT_EQ(scene.TextOf("NameOfship"), "DYING GULL");
  EXPECT_EQ(scene.TextOf("Priceofship"), "8000");
  EXPECT_EQ(scene.TextOf("displacement"), "520 f");
  EXPECT_EQ(scene.TextOf("health"), "300 HP");
  scene.Press("BuyshipButton");
  // With 3000 against a price of 8000 the press is answered by one vibration and no change of gold
  // or flag.
  EXPECT_EQ(scene.device->vibrations(), 1);
  EXPECT_EQ(scene.gold(), 3000);
  EXPECT_EQ(scene.prefs->GetInt("ship2"), 0);

  PlayerStats::SetZLATO(scene.world, 9000);
  scene.Press("BuyshipButton");
  EXPECT_EQ(scene.gold(), 1000);
  EXPECT_EQ(scene.prefs->GetInt("ship2"), 1);
  EXPECT_FALSE(scene.Shown(PathOf("ShipSelectionPanel/Entry2/Lock2")));
  EXPECT_EQ(scene.menu().ShipscoinsText->text(), "1000");
  // The fleet panel's purchase sets ship2 only; the catalogue's own flag stays off, and choosing
  // the ship below works regardless.
  EXPECT_FALSE(ShipCatalogue::IsDyingGullUnlocked(scene.world));
  EXPECT_EQ(ShipCatalogue::TrenutniBrod(scene.world), "Etruscan") << "bought, not chosen";

  scene.Press("UsethisshipButton");
  // Choosing stores both the index, 2, and the catalogue's name for the current ship, so the two
  // must agree.
  EXPECT_EQ(scene.prefs->GetInt("CurrentShipSelected"), 2);
  EXPECT_EQ(ShipCatalogue::TrenutniBrod(scene.world), "dying_gull");
  EXPECT_TRUE(scene.Shown("dying_gull"));
}

TEST(PortSelection, BuysAPortChoosesItAndShowsItBehindTheMenu) {
  // 6000 pays for the 5000 port and leaves 1000, too little for the 10000 port after it.
  ShopScene scene(6000);
  scene.Press("OpenPorts");
  EXPECT_EQ(scene.prefs->GetInt("map0"), 1);
  scene.Press("NextPort");
  scene.Press("NextPort");
  EXPECT_EQ(scene.TextOf("NameOfPort"), "CORAL REACH");
  EXPECT_EQ(scene.TextOf("PriceofPort"), "5000");
  EXPECT_TRUE(scene.world.Find("CoralReach") != nullptr) << "the port is previewed";
  scene.Press("BuyPortButton");
  EXPECT_EQ(scene.gold(), 1000);
  EXPECT_EQ(scene.prefs->GetInt("map2"), 1);
  EXPECT_EQ(scene.menu().portscoinsText->text(), "1000");
  scene.Press("NextPort");
  scene.Press("BuyPortButton");
  // The count covers the whole scene, so a single vibration also shows that the successful
  // purchase made none.
  EXPECT_EQ(scene.device->vibrations(), 1) << "10000 is beyond the gold";
  EXPECT_EQ(scene.prefs->GetInt("map3"), 0);
  // Back to port 2, the one just bought, since the port on show is the one that gets chosen.
  scene.Press("PreviousPort");
  scene.Press("UsethisPortButton");
  EXPECT_EQ(scene.prefs->GetInt("CurrentMap"), 2);
  scene.Press("ClosePorts");
  EXPECT_TRUE(scene.world.Find("CoralReach") != nullptr) << "the chosen port stays behind the menu";
}

}  // namespace
}  // namespace bs::menutest
