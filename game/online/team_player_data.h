#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

// One participant of a team battle as every peer lists it: a human (its actor id) or an AI
// participant (a negative id, named "Ai"), the ship it sails and how strong that ship counts
// when the teams are balanced, and its points, kills and deaths of the game, which the ships'
// statistics keep up to date. A captain who leaves the room once the teams are formed takes the
// ship along without a death, and counts as sunk from then on.
struct TeamPlayerData {
  TeamPlayerData(int net_id, std::string my_name, std::string ships_name, bool is_ai);

  int NetID = 0;
  std::string MyName;
  std::string ShipsName;
  bool IsAi = false;
  int ShipsStrength = 0;
  int Score = 0;
  int Kills = 0;
  int Deaths = 0;
  bool Left = false;
};

// A list of participants: the room's, or a team's. A team holds the very records of the room's
// list, so that the statistics written through either show in both.
using TeamList = std::vector<std::shared_ptr<TeamPlayerData>>;

// The participant with that id; nullptr when none is listed.
std::shared_ptr<TeamPlayerData> FindParticipant(const TeamList& list, int net_id);

// "Etruscan" 1, "greek_scout" 2, "chinese_junk" 3, "nina" 4; every other ship counts 0.
int ShipsStrengthOf(std::string_view ships_name);

}  // namespace bs
