/*
 * Runs once on waking: bakes the navigation mesh around the objects on the "Mountain" layer, then,
 * if both references resolve, gives the battle controller the chosen level's start point and the
 * enemy list.
 */
#include "game/offline/level_sea.h"

#include "engine/core/world.h"
#include "engine/navigation/scene_nav_mesh.h"
#include "game/offline/level_manager.h"
#include "game/online/battle_controller.h"

namespace bs {

void LevelSea::Awake() {
  World& w = world();
  BakeSceneNavMesh(w, area_min, area_max, 0.0f, w.layers().GetMask({"Mountain"}));
  Level_Manager* chosen = manager.get();
  BattleController* battle = controller.get();
  if (chosen == nullptr || battle == nullptr) return;
  // A negative level turns into a huge index here, so the size test below covers both ends.
  const auto level = static_cast<std::size_t>(chosen->selectedlevel);
  if (level < starts.size()) battle->TutorialSpawnPoint = starts[level].get();
  battle->AiShips.assign(enemies.begin(), enemies.end());
}

}  // namespace bs
