#pragma once

namespace bs {

class GameObject;
class LevelSelection;
class World;

// The level-selection panel as the main menu places it: "LevelSelection" with a button
// "Level 1".."Level N" per level in rows of five (each with its lock "Lock"), a "Back" button
// that hides the panel, and the advert cover "LoadingAdImage". Made hidden; showing it sets the
// locks.
LevelSelection* BuildLevelSelectionPanel(World& world, GameObject& canvas, int level_count);

}  // namespace bs
