#pragma once

#include <optional>

#include "game/online/team_player_data.h"

namespace bs {

// The team that has won once the other one has sunk, every member with a death (one life per
// ship) or gone from the room: blue (1) when red is all sunk, else red (0) when blue is; nothing
// while both sail.
std::optional<int> WinningTeam(const TeamList& red, const TeamList& blue);

}  // namespace bs
