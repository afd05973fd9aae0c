/*
 * Turns the stored level into a flag and a title each time the panel is enabled. All flags are
 * hidden first, so one from an earlier showing cannot stay beside the new one.
 */
#include "game/effects/show_flag.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/data/pref_keys.h"

namespace bs {

ShowFlag::Rank ShowFlag::RankOf(int level) {
  switch (level) {
    case 1:
      return {0, "Warrior"};
    case 2:
    case 3:
      return {1, "Elite"};
    case 4:
    case 5:
      return {2, "Legend"};
    case 6:
    case 7:
      return {3, "Mythical"};
    case 8:
    case 9:
      return {4, "Mythical Legend"};
    // Any level outside 1 to 9 shows no flag and blanks the title.
    default:
      return {-1, ""};
  }
}

void ShowFlag::OnEnable() {
  for (const Ref<GameObject>& flag : flags) {
    if (GameObject* f = flag.get()) f->SetActive(false);
  }
  const Rank rank = RankOf(Preferences::Of(world()).GetInt(
      pref_keys::kSelectedLevel.name, pref_keys::kSelectedLevel.default_value));
  // The size check covers a panel with fewer flags than ranks.
  if (rank.flag >= 0 && rank.flag < static_cast<int>(flags.size())) {
    if (GameObject* f = flags[static_cast<std::size_t>(rank.flag)].get()) f->SetActive(true);
  }
  if (Text* title = Title.get()) title->SetText(std::string(rank.title));
}

}  // namespace bs
