/*
 * Picks ids for the master's filling of the room: a free negative one to add, or those of AI
 * participants to take off.
 */
#include "game/online/team_gathering.h"

#include <algorithm>

namespace bs {
int NextAiId(const TeamList& participants) {
  const auto listed_ai = std::count_if(participants.begin(), participants.end(),
                                       [](const auto& participant) { return participant->IsAi; });
  // With -2 and -3 listed the search starts at -3, finds it held and gives -4.
  int id = -1 - static_cast<int>(listed_ai);
  while (FindParticipant(participants, id) != nullptr) --id;
  return id;
}

std::vector<int> SurplusAiIds(const TeamList& participants, int start_time) {
  std::vector<int> ids;
  // Zero or less when the list is within the counter, so the loop does not run. With 5 listed and
  // a counter of 3, the first two entries are looked at; a human among them is passed over, not
  // replaced by a later AI.
  const int surplus = static_cast<int>(participants.size()) - start_time;
  for (int i = 0; i < surplus; ++i) {
    const auto& participant = participants[static_cast<std::size_t>(i)];
    if (participant->IsAi) ids.push_back(participant->NetID);
  }
  return ids;
}

}  // namespace bs
