#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

// The one manager of the campaign level scene: when it is made it shows the chosen level's
// content and route ("SelectedLevel") and hides every other; it watches the level's goal and,
// the first time no counted enemy is left, shows the level-complete panel 3 s later.
class Level_Manager : public Component {
 public:
  static constexpr float kCompleteAfter = 3.0f;

  std::vector<Ref<GameObject>> levels;
  std::vector<Ref<GameObject>> routes;
  int gameend = 0;
  int selectedlevel = 0;
  Ref<GameObject> levelComplete;

  void Awake() override;
  void Update() override;

 private:
  Routine ShowComplete();
};

}  // namespace bs
