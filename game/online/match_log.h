#pragma once
// The free-for-all's moments in the log, one short line each, so that a run without a screen
// (and a test that watches one) can follow the room: who joined, the AI ships, the end of each
// match with its scoreboard, the next match and the master's role.

#include <string>
#include <vector>

namespace bs {

class GameObject;

// The scoreboard in one line, most points first: "NAME points/kills/deaths" per ship, the ships
// separated by " | ".
std::string CompactScoreboard(const std::vector<GameObject*>& ships);

}  // namespace bs
