#pragma once

#include <string>
#include <string_view>

namespace bs {

class GameObject;
class World;

namespace ship_explosion {
// How long a wreck's slow debris may drift before the last of it is cleared away.
inline constexpr float kWreckSeconds = 25.0f;
// Burning pieces and plain debris thrown off by one explosion.
inline constexpr int kBurningPieces = 3;
inline constexpr int kDebrisPieces = 6;
// The parts of a wreck, as tests and the screenshot script find them.
inline constexpr std::string_view kExplosion = "Explosion";
inline constexpr std::string_view kShipExplosionPoint = "ShipExplosion";
inline constexpr std::string_view kDebris = "Debris";
inline constexpr std::string_view kFirePoint = "FirePoint";
}  // namespace ship_explosion

// The resource name of the explosion a ship leaves where it sinks: "ShipExplosion " + the ship's
// resource name ("nina" or "AI_nina").
std::string ShipExplosionResource(std::string_view ship_resource);

// The wreck of a ship, in the ship's own colours: a holder that clears itself away after
// kWreckSeconds, with the explosion (its burst point with the explosion sound, and burning
// pieces of hull and mast thrown up and out) and the plain planks of its debris. Its pieces
// fly on the "Ignore Raycast" layer, which balls and aim checks pass through, and their pushes
// come from the effects' own random numbers, so a wreck changes nothing of the battle. nullptr
// for an unknown ship.
GameObject* BuildShipExplosion(World& world, std::string_view ship_resource);

// Every catalogue ship's explosion and its AI twin's under ShipExplosionResource.
void RegisterShipExplosionPrefabs(World& world);

}  // namespace bs
