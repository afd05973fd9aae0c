#pragma once

namespace bs {

class GameObject;
class World;

// Height of the shadow's plane above the water: clear of the sea's surface at any distance a
// ship is drawn, too little to see.
inline constexpr float kShadowPlaneHeight = 0.1f;
// The shadow's length over the hull's: its soft edge reaches a little past bow and stern.
inline constexpr float kShadowReach = 1.08f;

// Gives a ship root its shadow on the water: a "ShadowPlane" child under the hull with a
// material of its own showing the shadow sheet, and the ShipShadow that picks the image of the
// ship's heading. Drawn only: no collider, nothing the battle's physics or chance could feel.
GameObject* AttachShipShadow(World& world, GameObject& ship_root, float hull_length);

}  // namespace bs
