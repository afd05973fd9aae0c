#pragma once

namespace bs {

class World;

// Every object template of the game under its resource name, as networked creation names them:
// the six catalogue ships and their AI twins, the balls, ship fires, effect sounds and the
// battle maps.
void RegisterPrefabs(World& world);

}  // namespace bs
