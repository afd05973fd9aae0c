/*
 * Settles a won level as soon as the panel is enabled: it unlocks, pays and shows the prize, then
 * starts the delayed advert. Both buttons leave by loading a scene, and Next stores the new
 * selection first.
 */
#include "game/offline/level_complete.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/core/scene_index.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/menus/admanager.h"
#include "game/offline/level_goals.h"
#include "net/network_service.h"

namespace bs {

// The work hangs on enabling, so showing the panel again pays the bonus again.
void LevelComplete::OnEnable() {
  World& w = world();
  Preferences& prefs = Preferences::Of(w);
  const int selected =
      prefs.GetInt(pref_keys::kSelectedLevel.name, pref_keys::kSelectedLevel.default_value);
  const int unlocked =
      prefs.GetInt(pref_keys::kUnlockedLevels.name, pref_keys::kUnlockedLevels.default_value);
  // The selection counts from 0: with 4 unlocked, winning level 3 makes it 5, while replaying
  // level 1 changes nothing.
  if (selected + 1 >= unlocked) prefs.SetInt(pref_keys::kUnlockedLevels.name, unlocked + 1);
  if (GameObject* flag = flags.get()) flag->SetActive(true);
  // Without a goal in the scene the prize is 0, and the rest of the panel still works.
  const LevelGoals* goals = LevelGoals::instance(w);
  const int bonus = goals != nullptr ? goals->levelbonus : 0;
  PlayerStats::SetZLATO(w, PlayerStats::ZLATO(w) + bonus);
  if (Text* prize = winPrize.get()) prize->SetText(std::to_string(bonus));
  if (GameObject* cover = loadingAdImage.get()) cover->SetActive(true);
  StartRoutine("Advert", Advert());
}

Routine LevelComplete::Advert() {
  co_await WaitSeconds{kAdvertAfter};
  if (GameObject* cover = loadingAdImage.get()) cover->SetActive(false);
  admanager::Of(world()).ShowGenericVideoAd();
}

void LevelComplete::Home() {
  if (AudioSource* click = ClickButtonSound.get()) click->Play();
  world().scenes().LoadScene(scene_index::kMainMenu);
}

void LevelComplete::Next() {
  World& w = world();
  if (w.scenes().activeSceneIndex() == scene_index::kLevel) {
    if (auto* network = w.FindSystem<net::NetworkService>()) network->LeaveRoom();
  }
  Preferences& prefs = Preferences::Of(w);
  const int selected =
      prefs.GetInt(pref_keys::kSelectedLevel.name, pref_keys::kSelectedLevel.default_value);
  // Must be stored before the reload, because Level_Manager reads it in Awake. With lastLevel 4,
  // selection 3 becomes 4, and 4 stays 4.
  prefs.SetInt(pref_keys::kSelectedLevel.name, selected < lastLevel ? selected + 1 : lastLevel);
  w.scenes().LoadScene(w.scenes().activeSceneName());
}

}  // namespace bs
