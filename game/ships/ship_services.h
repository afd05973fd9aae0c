#pragma once

#include <string>
#include <vector>

#include "game/core/game_type.h"

namespace bs {

class World;

// The scene services that the ships of a battle of this type (and their guns) fetch with Get,
// which a scene that holds ships therefore provides: the battle controller, the throttle, the
// camera input, the AI captain, the labels and the reload indicators, and in a team battle the
// team table. Answers the names of those the World's scene lacks; none when it lacks nothing.
std::vector<std::string> MissingShipServices(const World& world, GameType type);

}  // namespace bs
