#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

// The goal of one campaign level, on its content object: the counted enemies it must lose and
// the gold its win pays. Every counted enemy lowers totalMonsters once when it dies. The level's
// content stays hidden until the level manager shows the chosen one, so the first goal that
// wakes in a scene is the chosen level's: instance().
class LevelGoals : public Component {
 public:
  // The chosen level's goal; null before one woke in this scene.
  static LevelGoals* instance(World& world);

  // --- set in the scene
  std::vector<Ref<GameObject>> MonstersCount;
  int levelbonus = 0;

  // --- state
  int totalMonsters = 0;

  void Awake() override;
  void Start() override;
};

}  // namespace bs
