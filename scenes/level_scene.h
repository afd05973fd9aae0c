#pragma once

namespace bs {

class World;

// The campaign level scene ("BattleMap 1", build index 3), one scene for every level:
//   "Sea", "Sun", "Main Camera" with its "Croshair"
//   "Level 1".."Level 10" and "Route 1".."Route 10": each level's islands, enemies and start,
//                  and its buoys; only the chosen level ("SelectedLevel") and its route show
//   "_Scripts"     tag "_Scripts", scene view 1: BattleController in offline mode for a level,
//                  NewUi_Controller with its "Battle Canvas", Level_Manager, LevelSea
//   on the canvas  "MyName", the level-complete panel "LevelComplete" (rank flags "Flags",
//                  "winPrize", "Home", "Next", its advert cover "LoadingAdImage") and the
//                  level-failed panel "LevelFailed" ("FailRestart", "FailHome", its cover)
// and the effect pools. The navigation mesh is baked from the chosen level's islands.
void BuildLevelScene(World& world);

}  // namespace bs
