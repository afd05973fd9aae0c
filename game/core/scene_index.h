#pragma once

namespace bs::scene_index {

// The build indices the game relies on: every return home loads the main menu, and some rules
// differ in the online free-for-all map and in the campaign level scene.
constexpr int kMainMenu = 0;
constexpr int kBattleMap = 2;
constexpr int kLevel = 3;

}  // namespace bs::scene_index
