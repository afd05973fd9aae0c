/*
 * Shows the chosen level with its route, then watches that level's goal until no counted enemy is
 * left and opens the completion panel after a delay. The goal is reached through
 * LevelGoals::instance, which is why the other levels are hidden first.
 */
#include "game/offline/level_manager.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/data/pref_keys.h"
#include "game/offline/level_goals.h"

namespace bs {
namespace {

// An index outside the list is ignored, so routes may be shorter than levels.
void Show(std::vector<Ref<GameObject>>& list, int index, bool shown) {
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  if (GameObject* object = list[static_cast<std::size_t>(index)].get()) object->SetActive(shown);
}

}  // namespace

void Level_Manager::Awake() {
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    Show(levels, i, false);
    Show(routes, i, false);
  }
  selectedlevel = Preferences::Of(world()).GetInt(pref_keys::kSelectedLevel.name,
                                                  pref_keys::kSelectedLevel.default_value);
  // A level past the last one (a saved choice from a longer campaign) plays the last.
  const int last = static_cast<int>(levels.size()) - 1;
  // The order of the two limits matters: with no levels, last is -1 and the second line brings the
  // selection back to 0. With 5 levels, a saved 7 plays 4; the preference itself is not rewritten.
  if (selectedlevel > last) selectedlevel = last;
  if (selectedlevel < 0) selectedlevel = 0;
  Show(levels, selectedlevel, true);
  Show(routes, selectedlevel, true);
}

void Level_Manager::Update() {
  if (gameend != 0) return;
  LevelGoals* goals = LevelGoals::instance(world());
  if (goals == nullptr || goals->totalMonsters > 0) return;
  // Set before the routine starts, so the following frames return early and the win is handled
  // once.
  gameend = 2;
  world().log().Info("level " + std::to_string(selectedlevel + 1) +
                     " won: every counted enemy is sunk");
  StartRoutine("ShowComplete", ShowComplete());
}

Routine Level_Manager::ShowComplete() {
  co_await WaitSeconds{kCompleteAfter};
  if (GameObject* panel = levelComplete.get()) panel->SetActive(true);
}

}  // namespace bs
