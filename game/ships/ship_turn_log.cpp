/*
 * Reaches the turn log switch that belongs to a World and formats one turn as a line of text.
 */
#include "game/ships/ship_turn_log.h"

#include <cstdio>

#include "engine/core/world.h"

namespace bs {

ShipTurnLog& ShipTurnLog::Of(World& world) {
  return world.Context<ShipTurnLog>();
}

std::string ShipTurnLine(int view_id, double sent_at, Vec3 place) {
  char line[128];
  // A longer text is cut to 127 characters and still ends properly.
  std::snprintf(line, sizeof line, "ship turn: view %d sent %.3f at %.2f %.2f %.2f", view_id,
                sent_at, static_cast<double>(place.x), static_cast<double>(place.y),
                static_cast<double>(place.z));
  return line;
}

}  // namespace bs
