/*
 * Shows one tip per start and stores the index of the next in the preferences, so successive
 * starts walk through the list and then begin again.
 */
#include "game/effects/tips.h"

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/data/pref_keys.h"

namespace bs {

const std::vector<std::string>& Tips::GameTips() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> tips{
      "HUNT FOR BIGGER SHIPS TO GET MORE GOLD",
      "USE SIDE GUNS FOR CLOSE COMBAT",
      "WHEN TWO SHIPS COLLIDE, EACH SHIP TAKES DAMAGE\nIN THE AMOUNT OF HEALTH OF SHIP IT "
      "COLLIDED WITH",
      "AT THE END OF A MAP YOU WILL GET BONUS GOLD\n(KILLS - DEATHS) x 20 GOLD",
      "SPEND YOUR GOLD ON UPGRADES OR NEW SHIPS",
      "ALL UPGRADES TRANSFER TO A NEWLY PURCHASED SHIP",
      "GET INTO TOP TEN ON THE LEADERBOARD\n TO GET RANDOM BONUS",
  };
  return tips;
}

int Tips::tipIndex() const {
  return Preferences::Of(world()).GetInt(pref_keys::kTipIndex.name,
                                         pref_keys::kTipIndex.default_value);
}

void Tips::SetTipIndex(int index) {
  Preferences::Of(world()).SetInt(pref_keys::kTipIndex.name, index);
}

void Tips::Start() {
  // An empty list leaves the stored index as it was.
  if (tipsList.empty()) return;
  int i = tipIndex();
  // A stored index from a longer list, or a damaged one, starts the rotation again.
  if (i < 0 || i >= static_cast<int>(tipsList.size())) i = 0;
  if (Text* text = TipsTxt.get()) text->SetText(tipsList[static_cast<std::size_t>(i)]);
  // With seven tips, index 5 stores 6 and index 6 stores 0. The index moves on even when there is
  // no text object to show the tip.
  SetTipIndex(i + 1 < static_cast<int>(tipsList.size()) ? i + 1 : 0);
}

}  // namespace bs
