/*
 * Turns the stored count of unlocked levels into hidden locks, and a chosen level into a delayed
 * scene load. OnEnable refreshes the count that LoadSelectedLevel tests against, and an accepted
 * index waits in i until the LoadLevel routine stores it for the next scene.
 */
#include "game/offline/level_selection.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/menus/admanager.h"

namespace bs {

void LevelSelection::OnEnable() {
  Preferences& prefs = Preferences::Of(world());
  if (!prefs.HasKey(pref_keys::kUnlockedLevels.name)) {
    prefs.SetInt(pref_keys::kUnlockedLevels.name, pref_keys::kUnlockedLevels.default_value);
  }
  UnlockedLevels =
      prefs.GetInt(pref_keys::kUnlockedLevels.name, pref_keys::kUnlockedLevels.default_value);
  // The stored count may exceed the number of locks, so both bound the loop; with 3 unlocked, the
  // locks at indices 0, 1 and 2 go.
  for (int level = 0; level < UnlockedLevels && level < static_cast<int>(levellocks.size());
       ++level) {
    if (GameObject* lock = levellocks[static_cast<std::size_t>(level)].get()) {
      lock->SetActive(false);
    }
  }
}

bool LevelSelection::LoadSelectedLevel(int lvlno) {
  if (lvlno < 0 || lvlno >= UnlockedLevels || lvlno >= static_cast<int>(levellocks.size())) {
    world().log().Info("level selection: level " + std::to_string(lvlno + 1) + " is locked");
    return false;
  }
  if (GameObject* cover = loadingAdImage.get()) cover->SetActive(true);
  i = lvlno;
  // A second choice during the wait starts the delays again, so only the latest level is loaded.
  StopRoutine("LoadLevel");
  StartRoutine("LoadLevel", LoadLevel());
  return true;
}

Routine LevelSelection::LoadLevel() {
  co_await WaitSeconds{kAdvertAfter};
  if (GameObject* cover = loadingAdImage.get()) cover->SetActive(false);
  admanager::Of(world()).ShowGenericVideoAd();
  co_await WaitSeconds{kLoadAfter};
  World& w = world();
  Preferences::Of(w).SetInt(pref_keys::kSelectedLevel.name, i);
  GameData::Of(w).GAME_TYPE = GameType::FreeForAll;
  w.scenes().LoadScene(kLevelScene);
}

}  // namespace bs
