#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"
#include "game/online/team_player_data.h"
#include "game/ships/battle_control.h"
#include "game/ships/team_records.h"
#include "net/network_callbacks.h"

namespace bs {

class AudioSource;
class BattleMap;
class TeamUiBattle;
class Text;
class Tips;
class UI_Battle;

namespace net {
class NetworkService;
class NetworkView;
struct MessageInfo;
}  // namespace net

// The spine of the team battle, red against blue with one life per ship, on the scene's
// scripts object. It connects under its own version, so that team rooms never meet
// free-for-all ones, and gathers a room of NumberOfPlayers participants: a counter rises by one
// every 1 to 5 s, and the master fills the places that no captain takes with AI participants at
// that pace, taking surplus ones off the front of the list when captains come faster. Once the
// list is full, 3 s later the master balances two teams by ship strength, sets out the AI ships
// on their team places and tells each captain its team and place; every ship starts 3 s after
// that on every peer at once. When every member of one team has sunk, the game ends on every
// peer with the results table, and the winning team's captains with points get a gold bonus.
//
// Every peer keeps its own list of participants from the same messages; only the master adds or
// removes AI participants, forms the teams and makes the AI ships, and every peer checks that
// those messages came from the master.
class TeamBattleController : public Component,
                             public BattleControl,
                             public TeamRecords,
                             public net::NetworkCallbacks {
 public:
  static constexpr const char* kGameVersion = "TeamBattle2.2";
  static constexpr int kTeamRed = 0;
  static constexpr int kTeamBlue = 1;
  static constexpr const char* kAiName = "Ai";
  // The ships AI participants are given.
  static constexpr std::array<std::string_view, 6> allShipsNames{
      "Etruscan", "greek_scout", "dying_gull", "chinese_junk", "nina", "empress"};
  static constexpr float kStartDelay = 3.0f;
  static constexpr float kWinBonusDelay = 3.0f;
  static constexpr int kWinGoldPerPoint = 2;
  static constexpr float kBackgroundTimeout = 1.0f;

  // --- scene settings
  int NumberOfPlayers = 10;
  Ref<Text> NetMsg;  // its parent panel shows and hides with it
  Ref<AudioSource> MapEndSound;
  Ref<UI_Battle> ui_Battle;
  Ref<BattleMap> battleMap;
  Ref<TeamUiBattle> teamUi;
  Ref<Tips> tips;

  // --- state
  TeamList allPlayers;
  TeamList TeamRed;
  TeamList TeamBlue;
  int startTime = 1;
  bool isSwitchMasterSent = false;
  bool teamsFormed() const { return teams_formed_; }
  bool gameOver() const { return game_over_; }
  // The team whose opponents all sank; nothing while the game runs.
  std::optional<int> winningTeam() const { return winning_team_; }

  // BattleControl: no ship comes back in a team battle.
  bool IsTutorial() const override { return false; }
  void StartSpawnShip(float /*seconds*/) override {}
  void RespawnAiShip(float /*seconds*/, GameObject& /*ship*/) override {}

  // TeamRecords, for the ships' statistics.
  void UpdateTeamRecord(int team, int net_id, Stat stat, int value) override;
  void CheckForWinGame() override;
  void ShowTeamGameStats() override { ShowGameStats(); }

  void StartNetGame();
  // Fills the table with both teams' scores.
  void ShowGameStats();

  // Received messages; the master's are checked against the server's stamp of the sender.
  void updateMapAndTime(int mapIndex, int totalSeconds, const net::MessageInfo& info);
  void updateMyData(int netId, const std::string& myName, const std::string& shipsName, bool isAi,
                    const net::MessageInfo& info);
  void removeAi(int netId, const net::MessageInfo& info);
  void sincTeams(const std::vector<int>& teamRedID, const std::vector<int>& teamBlueID,
                 const net::MessageInfo& info);
  void startGame(int team, int spawnIndex, const net::MessageInfo& info);

  // The status label: shown with msg; hidden after shownTime seconds unless it is negative.
  void showNetInfoMsg(const std::string& msg, float shownTime);
  void deleteNetMsg();

  void OnJoinedLobby() override;
  void OnRandomJoinFailed(const std::string& reason) override;
  void OnJoinedRoom() override;
  void OnPlayerJoined(const net::NetPlayer& player) override;
  void OnPlayerLeft(const net::NetPlayer& player) override;
  void OnMasterClientChanged(const net::NetPlayer& new_master) override;
  void OnFailedToConnect(net::ConnectFailure cause) override;
  void OnDisconnected() override;
  void OnUserLimitReached() override;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;

 private:
  net::NetworkService* Network() const;
  net::NetworkView* View() const;
  bool IsMaster() const;
  int MyId() const;
  bool FromMaster(const net::MessageInfo& info, std::string_view method) const;

  void CreateTeamRoom();
  void UpdateList();
  // "K of N": the participants listed here of those the game gathers.
  std::string ListedText() const;
  void AddAiParticipant();
  void FormTeams();
  void SetOutTeam(int team, const TeamList& members);
  void MakeAiShip(int team, const TeamPlayerData& member, Transform& place);
  Transform* TeamPlace(int team, int index) const;
  void endGame(int winner);
  void invokeWinBonus();
  void Leave();

  Routine startTimer();
  Routine startGameCounter();
  Routine startGameCor(double d);
  Routine pingCheck();

  bool teams_formed_ = false;
  bool game_over_ = false;
  std::optional<int> winning_team_;
  std::optional<int> local_results_row_;
  Ref<GameObject> my_ship_;
};

}  // namespace bs
