#pragma once

namespace bs {

class GameObject;
class World;

// The fire a broadside hit sets on a ship (the ball's ShipsFireTemplate): a point that burns
// with the scene's fire emitter while it is active.
GameObject* BuildShipsFire(World& world);

}  // namespace bs
