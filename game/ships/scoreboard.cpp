/*
 * Ranks the listed ships' statistics for the board and marks up the local captain's texts.
 */
#include "game/ships/scoreboard.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/ships/ship_game_stats.h"

namespace bs {

std::vector<ShipGameStats*> RankShipsByPoints(const std::vector<GameObject*>& ships) {
  std::vector<ShipGameStats*> ranked;
  ranked.reserve(ships.size());
  for (GameObject* ship : ships) {
    // Empty or destroyed entries and ships without statistics take no place.
    if (ship == nullptr || ship->destroyed()) continue;
    if (auto* stats = ship->GetComponent<ShipGameStats>()) ranked.push_back(stats);
  }
  // Must be stable: points 5, 9, 5 give 9, then the 5s in list order.
  std::stable_sort(
      ranked.begin(), ranked.end(),
      [](const ShipGameStats* a, const ShipGameStats* b) { return a->Points() > b->Points(); });
  return ranked;
}

std::string OwnRowText(std::string_view text) {
  return "<color=darkblue>" + std::string(text) + "</color>";
}

}  // namespace bs
