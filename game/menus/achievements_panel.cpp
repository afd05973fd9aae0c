/*
 * Puts together a short text of the player's progress and shows it in a menu window. Show fills
 * the list before it opens the window, so the figures come from the stored values of that moment
 * and nothing is cached between openings.
 */
#include "game/menus/achievements_panel.h"

#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/data/ship_catalogue.h"
#include "game/menus/buy_guns.h"
#include "game/menus/main_menu.h"

namespace bs {

// Ownership is asked of the catalogue ship by ship, so both the count and the total follow kShips
// when ships are added to it.
std::string AchievementsPanel::Lines() {
  World& w = world();
  int ships = 0;
  for (const CatalogueShip& ship : ShipCatalogue::kShips) {
    ships += ShipCatalogue::IsOwned(w, ship.name) ? 1 : 0;
  }
  // The two broadsides are stored apart, so 4 long-range, 2 left and 3 right guns read as 9.
  const int guns = BuyGuns::NumbLongRangeGuns(w) + BuyGuns::NumbLeftShortRangeGuns(w) +
                   BuyGuns::NumbRightShortRangeGuns(w);
  return "SHIPS OWNED  " + std::to_string(ships) + " OF " +
         std::to_string(ShipCatalogue::kShips.size()) + "\nLEVEL  " +
         std::to_string(PlayerStats::NIVO(w)) + "\nUPGRADES BOUGHT  " +
         std::to_string(SecurePrefs::GetInt(w, pref_keys::kNumbOfUpgrades)) + "\nGUNS CARRIED  " +
         std::to_string(guns) + "\nSHIPS SUNK  " +
         std::to_string(SecurePrefs::GetInt(w, pref_keys::kSunkShips));
}

void AchievementsPanel::Show() {
  if (Text* list = List.get()) list->SetText(Lines());
  // Without a MainMenu in the World there is nothing to run WindowIn, so the window's object is
  // simply made active.
  if (MainMenu* menu = world().Find<MainMenu>()) {
    menu->WindowIn(Window.get());
  } else if (Animator* window = Window.get()) {
    window->gameObject().SetActive(true);
  }
}

}  // namespace bs
