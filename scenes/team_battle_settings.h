#pragma once

namespace bs {

class Log;

// The team battle scene's settings: how many participants, captains and AI together, one game
// gathers (also the room's size, and at most the table's ten rows). BROADSIDE_TEAM_PLAYERS sets
// it: a whole number from 1 to 10; anything else is logged and the default kept.
struct TeamBattleSettings {
  static constexpr int kMostPlayers = 10;
  int NumberOfPlayers = kMostPlayers;
};

TeamBattleSettings TeamBattleSettingsFromEnvironment(Log& log);

}  // namespace bs
