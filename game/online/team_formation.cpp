/*
 * Splits the participants greedily into two teams, strongest ship first, steering each one by the
 * running strength sums and handing back ids alone.
 */
#include "game/online/team_formation.h"

#include <algorithm>

namespace bs {

TeamIds FormTeams(const TeamList& participants) {
  std::vector<const TeamPlayerData*> ordered;
  ordered.reserve(participants.size());
  for (const auto& participant : participants) ordered.push_back(participant.get());
  // The sort has to be stable, or equal ships could change places and alter the teams.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TeamPlayerData* a, const TeamPlayerData* b) {
                     return a->ShipsStrength > b->ShipsStrength;
                   });
  TeamIds teams;
  int red_sum = 0;
  int blue_sum = 0;
  for (const TeamPlayerData* participant : ordered) {
    // Strengths 4, 3, 2, 1 go red, blue, blue, red: the sums run 4-0, 4-3, 4-5 and end 5-5.
    const bool level = blue_sum == red_sum;
    const bool to_blue = blue_sum < red_sum || (level && teams.blue.size() < teams.red.size());
    if (to_blue) {
      teams.blue.push_back(participant->NetID);
      blue_sum += participant->ShipsStrength;
    } else {
      teams.red.push_back(participant->NetID);
      red_sum += participant->ShipsStrength;
    }
  }
  return teams;
}

}  // namespace bs
