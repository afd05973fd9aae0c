#pragma once

#include <span>
#include <string_view>

#include "engine/math/vec3.h"

namespace bs {

// Aiming limits of a gun group, in degrees: yaw either way, and pitch down (positive X) and up
// (negative X) from the barrel's rest.
struct AimLimits {
  float MaxRotY = 0.0f;
  float MaxPosRotX = 0.0f;
  float MaxNegRotX = 0.0f;
};

// What makes one ship of the catalogue sail and fight the way it does. Ships built from it are
// the other players' and the AI ships; the local player's own ship takes speed, turn rate and
// health from its upgrades instead.
struct ShipDesign {
  std::string_view name;
  float Speed = 0.0f;          // metres per second at full throttle
  float RotationSpeed = 0.0f;  // degrees per second
  int Health = 0;
  int MyDamegaReward = 0;  // a hit on the ship earns the shooter half of this
  Vec3 hull;               // width, height above the water, length (metres)
  int deck_barrels = 1;
  int broadside_barrels = 0;  // per side
  AimLimits deck_aim;
  AimLimits broadside_aim;
  float MinRange = 0.0f;  // the AI fires the deck gun no closer than this
  // Where the aiming camera sits behind its pivot, per gun group: the deck gun's high above and
  // behind the stern, over the masts; a broadside's high and just outboard of
  // the rail, clear of the yards, looking down over the side.
  Vec3 deck_camera;
  Vec3 broadside_camera;
};

// The six ships of the catalogue, in catalogue order.
std::span<const ShipDesign> ShipDesigns();
// nullptr for a name outside the catalogue.
const ShipDesign* FindShipDesign(std::string_view name);

// AI ships are the catalogue ships under "AI_" + name.
inline constexpr std::string_view kAiPrefix = "AI_";

}  // namespace bs
