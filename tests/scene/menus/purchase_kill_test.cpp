/*
 * Checks that a purchase and its payment reach the disk together. A forked child opens the real
 * menu on a preference folder and buys at random until the parent kills it; the parent then opens
 * the same folder and adds the gold left to the value of everything owned. The folder is all the
 * two share apart from a pipe, which tells the parent that the menu is open. It is kept from one
 * kill to the next, so later children continue from what earlier ones bought.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "content/menus/shop_content.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui_factory.h"
#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/data/ship_catalogue.h"
#include "game/menus/buy_guns.h"
#include "game/menus/port_selection.h"
#include "game/menus/ship_selection.h"
#include "game/menus/ship_stats.h"
#include "game/menus/upgrade.h"
#include "platform/prefs/file_preference_backend.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

// Gold is never added after the start, so gold plus value owned must equal this sum after each
// kill. Paying 200 for an upgrade, for example, leaves 2999800 gold and 200 in value.
constexpr int kStartGold = 3000000;

// What everything bought is worth in gold: the price paid for each thing owned.
long long ValueOwned(World& w) {
  // The shop's prices are repeated here on purpose from the stored counts; a change to a price
  // rule in the shop has to be made here too, or the sum will not balance.
  long long value = 0;
  for (const CatalogueShip& ship : ShipCatalogue::kShips) {
    // A ship without the flag adds nothing, even when it counts as owned.
    if (ship.flag && ShipCatalogue::IsOwned(w, ship.name)) value += ship.price;
  }
  Preferences& prefs = Preferences::Of(w);
  // Entry 0 of the panel is left out, and the child never buys it either; the same goes for the
  // ports.
  for (std::size_t i = 1; i < content::kShipPanel.size(); ++i) {
    if (prefs.GetInt("ship" + std::to_string(i)) == 1) value += content::kShipPanel[i].price;
  }
  for (std::size_t i = 1; i < content::kPortPanel.size(); ++i) {
    if (prefs.GetInt("map" + std::to_string(i)) == 1) value += content::kPortPanel[i].price;
  }
  const int upgrades = SecurePrefs::GetInt(w, "NumbOfUpgrades", 0);
  // Each upgrade costs 10 more than the one before: three of them are worth 200 + 210 + 220 = 630.
  for (int i = 0; i < upgrades; ++i) value += 200 + 10 * i;
  // The count starts at the guns a ship has for nothing, and each further gun costs the count
  // before it times the factor. Going from 2 to 4 long-range guns is worth 2 + 3 = 5 times the
  // price. A missing key reads as the starting count and adds nothing.
  const auto guns = [&](const char* key, int start, int factor) {
    for (int k = start; k < SecurePrefs::GetInt(w, key, start); ++k) value += k * factor;
  };
  guns("NumbLongRangeGuns", 2, content::kLongRangeGunPrice);
  guns("NumbLeftShortRangeGuns", 3, content::kShortRangeGunPrice);
  guns("NumbRightShortRangeGuns", 3, content::kShortRangeGunPrice);
  return value;
}

// Asks for the button's own switch, not whether it is visible, so a row still counts as on offer
// while the panel around it is closed.
bool ButtonShown(GameObject* row) {
  Transform* button = row != nullptr ? row->transform().Find("Button") : nullptr;
  return button != nullptr && button->gameObject().activeSelf();
}

// Opens the menu on the preference folder, says so on the pipe, then buys whatever the menu
// offers, through the shop's own operations, until it is killed.
[[noreturn]] void ShopUntilKilled(const fs::path& folder, int ready_fd, unsigned seed) {
  World w;
  w.AddSystem<Preferences>(std::make_unique<FilePreferenceBackend>(folder), w.log());
  RegisterGame(w);
  ui::InstallUiSystems(w);
  w.FindSystem<Input>()->SetScreenSize(1280, 720);
  w.scenes().LoadScene("MainMenu");
  w.StepFrames(4, World::kDefaultFrameTime);
  ShipStats& shop = *w.Find<ShipStats>();
  BuyGuns& guns = *w.Find<BuyGuns>();
  const std::vector<Upgrade*> rows = w.FindObjectsOfType<Upgrade>(true);
  shipselection& fleet = *w.FindObjectOfType<shipselection>(true);
  portselectionnew& ports = *w.FindObjectOfType<portselectionnew>(true);
  const char ready = 1;
  // The byte goes out only once the menu is open, so the kill lands in the shopping and not in the
  // loading. _exit leaves at once, without running the test program's own shutdown in the child.
  if (::write(ready_fd, &ready, 1) != 1) ::_exit(3);
  std::mt19937 random(seed);
  for (;;) {
    switch (random() % 6) {
      case 0:
        shop.ShowLockedShips();
        shop.ClickBuyShip();
        break;
      case 1:
        rows[random() % rows.size()]->ClickUpgrade();
        break;
      case 2:
        if (ButtonShown(guns.ShopLongRange.get())) guns.ClickBuyLongRange();
        if (ButtonShown(guns.ShopSRLeft.get())) guns.ClickBuySrLeft();
        if (ButtonShown(guns.ShopSRRight.get())) guns.ClickBuySrRight();
        break;
      case 3: {
        const int i = 1 + static_cast<int>(random() % (content::kShipPanel.size() - 1));
        // Things already owned are passed over, since paying for one twice would take gold with no
        // value to match it.
        if (Preferences::Of(w).GetInt("ship" + std::to_string(i)) != 1) {
          fleet.portSet(i);
          fleet.buythismap();
        }
        break;
      }
      case 4: {
        const int i = 1 + static_cast<int>(random() % (content::kPortPanel.size() - 1));
        if (Preferences::Of(w).GetInt("map" + std::to_string(i)) != 1) {
          ports.portSet(i);
          ports.buythismap();
        }
        break;
      }
      default:
        shop.ClickNextUnlockedShip();
        break;
    }
  }
}

TEST(PurchaseKill, AKillAtAnyMomentLeavesTheGoldPlusWhatIsOwnedAsItWas) {
  const fs::path folder = fs::path(testing::TempDir()) /
                          ("broadside_purchase_kill_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  {
    // This World is closed before the first child starts, so the starting gold is in the folder
    // and no two processes have it open.
    World w;
    w.AddSystem<Preferences>(std::make_unique<FilePreferenceBackend>(folder), w.log());
    PlayerStats::SetZLATO(w, kStartGold);
  }
  std::mt19937 random(20261224);
  // Between 0.1 and 30 ms, so that kills fall at different points of a purchase. The fixed seeds
  // repeat the delays and the choices, though not the exact instant of a kill.
  std::uniform_int_distribution<int> delay_us(100, 30000);
  long long spent = 0;
  constexpr int kKills = 30;
  for (int kill = 0; kill < kKills; ++kill) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_fds[0]);
      // Never returns, so the child cannot run on into the parent's checks below.
      ShopUntilKilled(folder, pipe_fds[1], static_cast<unsigned>(kill));
    }
    ::close(pipe_fds[1]);
    // Waits for the child's byte. As the parent has closed its own writing end, a child that dies
    // early makes read return 0 instead of blocking forever.
    char ready = 0;
    ASSERT_EQ(::read(pipe_fds[0], &ready, 1), 1) << "the menu did not open in the child";
    ::close(pipe_fds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that ended by itself, for example with status 3, fails here; it must have been
    // stopped by a signal.
    ASSERT_TRUE(WIFSIGNALED(status));

    World w;
    w.AddSystem<Preferences>(std::make_unique<FilePreferenceBackend>(folder), w.log());
    const long long owned = ValueOwned(w);
    const int gold = PlayerStats::ZLATO(w);
    ASSERT_EQ(gold + owned, kStartGold)
        << "after kill " << kill << ": gold " << gold << ", owned worth " << owned;
    // The sum alone would also balance if a purchase and its payment were both lost, so the value
    // owned may not fall from one kill to the next.
    ASSERT_GE(owned, spent) << "a saved purchase was lost after kill " << kill;
    spent = owned;
  }
  // Without this, a shop that sold nothing would pass each of the checks above.
  EXPECT_GT(spent, 0) << "nothing was ever bought";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace bs
