#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec3.h"

namespace bs {

class BattleController;
class Level_Manager;

// Readies the sea of the level that the level manager chose, once it has chosen (it is made
// after the manager): the navigation mesh from that level's islands, and the battle controller
// told where the player starts and which enemies hunt the player.
class LevelSea : public Component {
 public:
  Ref<Level_Manager> manager;
  Ref<BattleController> controller;
  // Per level, in level order.
  std::vector<Ref<GameObject>> starts;
  std::vector<Ref<GameObject>> enemies;
  // The sailable rectangle of every level.
  Vec3 area_min{-600, 0, -600};
  Vec3 area_max{600, 0, 600};

  void Awake() override;
};

}  // namespace bs
