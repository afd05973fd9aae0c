#pragma once

namespace bs {

// The team battle controller's table of participants as the ships' statistics see it. A scene
// service of the team battle, asked for only while the battle is one.
class TeamRecords {
 public:
  class Absent;
  enum class Stat { kScore, kKills, kDeaths };

  virtual ~TeamRecords() = default;
  // The record of the participant (team, participant id) takes a new score, kill or death count.
  virtual void UpdateTeamRecord(int team, int net_id, Stat stat, int value) = 0;
  // After a death: has one team lost all its ships?
  virtual void CheckForWinGame() = 0;
  // Draws the team board in place of the free-for-all scoreboard.
  virtual void ShowTeamGameStats() = 0;
};

// No team table: the records go nowhere.
class TeamRecords::Absent final : public TeamRecords {
 public:
  void UpdateTeamRecord(int /*team*/, int /*net_id*/, Stat /*stat*/, int /*value*/) override {}
  void CheckForWinGame() override {}
  void ShowTeamGameStats() override {}
};

}  // namespace bs
