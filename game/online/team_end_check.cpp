/*
 * Judges from the deaths and departures of the members whether either team has won.
 */
#include "game/online/team_end_check.h"

#include <algorithm>

namespace bs {
namespace {

// An empty team counts as sunk, since all_of holds on it.
bool AllSunk(const TeamList& team) {
  return std::all_of(team.begin(), team.end(),
                     [](const auto& member) { return member->Deaths >= 1 || member->Left; });
}

}  // namespace

std::optional<int> WinningTeam(const TeamList& red, const TeamList& blue) {
  // Red is tested first, so blue wins when both are sunk.
  if (AllSunk(red)) return 1;
  if (AllSunk(blue)) return 0;
  return std::nullopt;
}

}  // namespace bs
