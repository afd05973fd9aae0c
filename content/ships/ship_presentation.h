#pragma once

#include <string_view>

namespace bs {

class GameObject;
class World;

// Beyond this distance from the camera another captain's ship is not drawn: past where its
// label has faded out and a deck-gun ball could reach.
inline constexpr float kShipViewDistance = 600.0f;

// What a ship shows and sounds like, for whom: the explosion it leaves when it sinks, the split
// into its own captain's version (camera, the creak of its rigging) and everyone else's (label,
// culling beyond kShipViewDistance). Call it once the ship's art is on.
void AttachShipPresentation(World& world, GameObject& ship_root, std::string_view resource);

}  // namespace bs
