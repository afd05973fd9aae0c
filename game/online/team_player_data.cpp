/*
 * Builds participant records, finds them by id and rates their ships from a small table.
 */
#include "game/online/team_player_data.h"

#include <array>
#include <utility>

namespace bs {
namespace {

struct Strength {
  std::string_view ship;
  int strength;
};

constexpr std::array<Strength, 4> kStrengths{{
    {"Etruscan", 1},
    {"greek_scout", 2},
    {"chinese_junk", 3},
    {"nina", 4},
}};

}  // namespace

// The strength is read from the ShipsName member, as the parameter has been moved from by then;
// this relies on ShipsName being declared before ShipsStrength.
TeamPlayerData::TeamPlayerData(int net_id, std::string my_name, std::string ships_name, bool is_ai)
    : NetID(net_id),
      MyName(std::move(my_name)),
      ShipsName(std::move(ships_name)),
      IsAi(is_ai),
      ShipsStrength(ShipsStrengthOf(ShipsName)) {}

// The result shares ownership of the listed record, so a change made through it shows in every
// list holding that record.
std::shared_ptr<TeamPlayerData> FindParticipant(const TeamList& list, int net_id) {
  for (const std::shared_ptr<TeamPlayerData>& participant : list) {
    if (participant->NetID == net_id) return participant;
  }
  return nullptr;
}

// Names must match exactly, case included.
int ShipsStrengthOf(std::string_view ships_name) {
  for (const Strength& row : kStrengths) {
    if (row.ship == ships_name) return row.strength;
  }
  return 0;
}

}  // namespace bs
