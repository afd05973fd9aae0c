#pragma once

#include <vector>

#include "game/online/team_player_data.h"

namespace bs {

// The id of the next AI participant the master adds: -1 less the AI participants listed, or the
// next lower one that nobody holds (an AI participant taken off the front leaves its id behind
// while later ones keep theirs).
int NextAiId(const TeamList& participants);

// The AI participants the master takes off when the list holds more than the counter allows:
// those among the first (listed - counter) entries, front first.
std::vector<int> SurplusAiIds(const TeamList& participants, int start_time);

}  // namespace bs
