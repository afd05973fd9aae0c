#pragma once

#include <vector>

#include "game/online/map_record.h"

namespace bs {

class World;

namespace content {

// The battle maps in port order, as every scene with a map lists them.
std::vector<Map> BattleMaps();

// Registers each map object under its map name. A map object holds its islands and mountains
// (tag and layer "Mountain", solid to ships, balls and the AI captains' heading checks) and the
// groups "SpawnPositions" (free-for-all places, facing the middle of the sea),
// "SpawnPositionsTeamRed" and "SpawnPositionsTeamBlue" (the two fleets' lines, facing each
// other).
void RegisterMapPrefabs(World& world);

}  // namespace content
}  // namespace bs
