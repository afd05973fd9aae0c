#pragma once

namespace bs {

class World;

// The first scene, "MainMenu" (build index 0): the menu over the sea of the chosen port with the
// chosen ship's model, its panels and windows, the leaderboard and the version check.
void BuildMainMenuScene(World& world);

}  // namespace bs
