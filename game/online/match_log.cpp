#include "game/online/match_log.h"

#include "game/ships/scoreboard.h"
#include "game/ships/ship_game_stats.h"

namespace bs {

std::string CompactScoreboard(const std::vector<GameObject*>& ships) {
  std::string line;
  for (const ShipGameStats* stats : RankShipsByPoints(ships)) {
    if (!line.empty()) line += " | ";
    line += stats->Name() + " " + std::to_string(stats->Points()) + "/" +
            std::to_string(stats->Kills()) + "/" + std::to_string(stats->Deaths());
  }
  return line;
}

}  // namespace bs
