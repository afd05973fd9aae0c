/*
 * Fills a World's registries before its first scene: names for layers 8 and 9, six scenes with the
 * functions that build them, and, through RegisterGame, the prefabs and sounds as well. The
 * builders are handed over here, not called.
 */
#include "scenes/scene_catalog.h"

#include "content/sounds/game_sounds.h"
#include "engine/core/world.h"
#include "game/core/scene_index.h"
#include "scenes/battle_map_scene.h"
#include "scenes/level_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/prefab_catalog.h"
#include "scenes/sandbox_scene.h"
#include "scenes/team_battle_scene.h"
#include "scenes/tutorial_scene.h"

namespace bs {

void RegisterGameLayers(World& world) {
  world.layers().SetName(8, "Ship");
  world.layers().SetName(9, "Mountain");
}

void RegisterScenes(World& world) {
  world.scenes().Register("MainMenu", scene_index::kMainMenu, BuildMainMenuScene);
  // With kNoBuildIndex a scene has no build index and is reached by name; TeamBattle and Tutorial
  // are registered the same way.
  world.scenes().Register("Sandbox", SceneManager::kNoBuildIndex, BuildSandboxScene);
  world.scenes().Register("BattleMap", scene_index::kBattleMap, BuildBattleMapScene);
  world.scenes().Register("BattleMap 1", scene_index::kLevel, BuildLevelScene);
  world.scenes().Register("TeamBattle", SceneManager::kNoBuildIndex, BuildTeamBattleScene);
  world.scenes().Register("Tutorial", SceneManager::kNoBuildIndex, BuildTutorialScene);
}

void RegisterGame(World& world) {
  RegisterGameLayers(world);
  RegisterScenes(world);
  RegisterPrefabs(world);
  RegisterGameSounds(world);
}

}  // namespace bs
