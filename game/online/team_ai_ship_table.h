#pragma once

#include <string_view>

namespace bs {

// The AI ship an AI participant of a team battle sails, by the ship name it was given, and the
// upgrade levels its values are drawn from (lower bound included, upper bound excluded).
struct TeamAiShip {
  std::string_view resource;
  int level_from = 0;
  int level_to = 1;
};

// "nina" and "chinese_junk" and "greek_scout" sail as themselves; every other ship name as
// "AI_Etruscan" with levels 0 to 1.
const TeamAiShip& TeamAiShipFor(std::string_view ships_name);

}  // namespace bs
