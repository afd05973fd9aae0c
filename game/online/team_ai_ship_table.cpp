#include "game/online/team_ai_ship_table.h"

#include <array>

namespace bs {
namespace {

struct Row {
  std::string_view ships_name;
  TeamAiShip ship;
};

constexpr std::array<Row, 3> kTable{{
    {"nina", {"AI_nina", 4, 6}},
    {"chinese_junk", {"AI_chinese_junk", 3, 6}},
    {"greek_scout", {"AI_greek_scout", 1, 4}},
}};

constexpr TeamAiShip kAnyOther{"AI_Etruscan", 0, 2};

}  // namespace

const TeamAiShip& TeamAiShipFor(std::string_view ships_name) {
  for (const Row& row : kTable) {
    if (row.ships_name == ships_name) return row.ship;
  }
  return kAnyOther;
}

}  // namespace bs
