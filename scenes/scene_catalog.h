#pragma once

namespace bs {

class World;

// Layer names the game's colliders and ray casts use ("Water" is built in).
void RegisterGameLayers(World& world);
// Every scene of the game, by name and build index.
void RegisterScenes(World& world);
// Both of the above, the templates and the sounds: what a World running the game needs before
// its first scene.
void RegisterGame(World& world);

}  // namespace bs
