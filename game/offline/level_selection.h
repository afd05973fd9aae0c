#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

// The menu's level-selection panel: each time it shows, the locks of the unlocked levels go
// ("UnlockedLevels", written as 1 when absent). Choosing an unlocked level covers the screen,
// asks for a video advert 0.8 s later and 0.2 s after that loads the level scene with the level
// chosen. A locked level is refused.
class LevelSelection : public Component {
 public:
  static constexpr float kAdvertAfter = 0.8f;
  static constexpr float kLoadAfter = 0.2f;
  static constexpr const char* kLevelScene = "BattleMap 1";

  std::vector<Ref<GameObject>> levellocks;
  int UnlockedLevels = 1;
  Ref<GameObject> loadingAdImage;
  int i = 0;

  // False (and nothing done) for a level not unlocked yet or past the last lock.
  bool LoadSelectedLevel(int lvlno);

  void OnEnable() override;

 private:
  Routine LoadLevel();
};

}  // namespace bs
