#pragma once

#include <vector>

#include "game/online/team_player_data.h"

namespace bs {

// The participant ids of the two teams, each in joining order.
struct TeamIds {
  std::vector<int> red;
  std::vector<int> blue;
};

// How the master balances the teams: the participants from the strongest ship down (equal
// strengths in list order) join, one after the other, the team whose strength is behind; the
// first joins red. When the two sums are level, the team with fewer members takes the next one,
// red when the members are level too, so that ships that all count 0 split into two sides.
TeamIds FormTeams(const TeamList& participants);

}  // namespace bs
