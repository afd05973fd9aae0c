#pragma once

namespace bs {

class World;

// Provides the services that reach the parts a battle scene's ships carry, alike in every
// scene with ships: the camera input of the player's ship (HUDController), the AI captains (AI)
// and the labels over the other ships (GuiFollow).
void ProvideShipPartServices(World& world);

}  // namespace bs
