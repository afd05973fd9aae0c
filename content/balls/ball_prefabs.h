#pragma once

namespace bs {

class World;

// Resource names of the ball templates, the fire a broadside ball sets and the broadside hit
// marker.
namespace ball_prefabs {
inline constexpr const char* kBallLongRange = "BallLongRange";
inline constexpr const char* kHarpoon = "Harpoon";
inline constexpr const char* kBallShortRange = "BallShortRange";
inline constexpr const char* kShipsFire = "ShipsFire";
inline constexpr const char* kHitIndicator = "HitIndicator";
// Seconds a deck-gun ball (or harpoon) flies to its target.
inline constexpr float kLongRangeFlightTime = 2.0f;
}  // namespace ball_prefabs

// Registers the ball, harpoon, ship-fire and hit-marker templates and the launch sound clips.
void RegisterBallPrefabs(World& world);

}  // namespace bs
