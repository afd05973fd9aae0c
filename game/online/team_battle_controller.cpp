#include "game/online/team_battle_controller.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/ui/text.h"
#include "game/ai/ai_crew.h"
#include "game/ai/autopilot.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/data/captain_name.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/effects/earned_gold.h"
#include "game/effects/particle_efects.h"
#include "game/effects/tips.h"
#include "game/online/ai_ship_table.h"
#include "game/online/battle_map.h"
#include "game/online/match_message_checks.h"
#include "game/online/net_status.h"
#include "game/online/net_status_label.h"
#include "game/online/ping_check.h"
#include "game/online/team_ai_ship_table.h"
#include "game/online/team_end_check.h"
#include "game/online/team_formation.h"
#include "game/online/team_gathering.h"
#include "game/online/team_ui_battle.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "net/network_service.h"
#include "net/network_view.h"

namespace bs {
namespace {

constexpr int kCounterStepFrom = 1;
constexpr int kCounterStepTo = 6;  // excluded
constexpr float kNextAiFrom = 0.5f;
constexpr float kNextAiTo = 3.0f;
constexpr int kCounterSeconds = 3;
// A start further off than this was stamped by a clock gone wrong; the ship waits the usual 3 s.
constexpr double kLongestTransit = 10.0;
constexpr const char* kMyNameLabel = "MyName";

ShipController* ControllerOf(GameObject* ship) {
  return ship != nullptr ? ship->GetComponent<ShipController>() : nullptr;
}

const char* TeamName(int team) {
  return team == TeamBattleController::kTeamBlue ? "blue" : "red";
}

// The members' ids in team order, each after a space.
std::string IdsText(const TeamList& team) {
  std::string text;
  for (const auto& member : team) text += " " + std::to_string(member->NetID);
  return text;
}

// Each member's id with its points, kills and deaths, " id:points/kills/deaths", and "(left)"
// after a captain who left the battle.
std::string ResultsText(const TeamList& team) {
  std::string text;
  for (const auto& member : team) {
    text += " " + std::to_string(member->NetID) + ":" + std::to_string(member->Score) + "/" +
            std::to_string(member->Kills) + "/" + std::to_string(member->Deaths) +
            (member->Left ? "(left)" : "");
  }
  return text;
}

}  // namespace

// --- creation and start

void TeamBattleController::Awake() {
  World& w = world();
  GameData& data = GameData::Of(w);
  data.ALL_SHIPS.clear();
  data.MY_SHIP = nullptr;
  data.GAME_TYPE = GameType::TeamBattle;
  allPlayers.clear();
  data.MY_SHIP_NAME = BattleCaptainName(w);
  if (GameObject* label = w.Find(kMyNameLabel)) {
    if (auto* text = label->GetComponent<Text>()) text->SetText(data.MY_SHIP_NAME);
  }
  if (net::NetworkView* view = View()) {
    view->RegisterRemote("updateMapAndTime", this, &TeamBattleController::updateMapAndTime);
    view->RegisterRemote("updateMyData", this, &TeamBattleController::updateMyData);
    view->RegisterRemote("removeAi", this, &TeamBattleController::removeAi);
    view->RegisterRemote("sincTeams", this, &TeamBattleController::sincTeams);
    view->RegisterRemote("startGame", this, &TeamBattleController::startGame);
  }
}

void TeamBattleController::Start() {
  if (net::NetworkService* network = Network()) network->SetBackgroundTimeout(kBackgroundTimeout);
  StartNetGame();
}

void TeamBattleController::StartNetGame() {
  showNetInfoMsg("", net_status::kUntilReplaced);
  net::NetworkService* network = Network();
  // Without a room server the team battle simply waits; it shows no failure.
  if (network == nullptr || !network->SetOfflineMode(false) ||
      !network->ConnectUsingSettings(kGameVersion)) {
    world().log().Info("team battle: no room server to go to");
  }
}

// --- lobby and room

void TeamBattleController::OnJoinedLobby() {
  if (GameData::Of(world()).IS_CREATE_ROOM) {
    CreateTeamRoom();
  } else if (net::NetworkService* network = Network()) {
    network->JoinRandomRoom();
  }
  showNetInfoMsg(std::string(net_status::kConnected), net_status::kUntilReplaced);
}

void TeamBattleController::OnRandomJoinFailed(const std::string& /*reason*/) {
  CreateTeamRoom();
}

void TeamBattleController::CreateTeamRoom() {
  if (net::NetworkService* network = Network()) network->CreateRoom({NumberOfPlayers, true, true});
  showNetInfoMsg(std::string(net_status::kJoining), net_status::kUntilReplaced);
}

void TeamBattleController::OnJoinedRoom() {
  World& w = world();
  net::NetworkService* network = Network();
  net::NetworkView* view = View();
  if (network == nullptr || view == nullptr) return;
  // The room's size is its creator's participant count.
  if (network->roomMaxPlayers() > 0) NumberOfPlayers = network->roomMaxPlayers();
  w.log().Info("team battle: joined room \"" + network->roomName() + "\" as player " +
               std::to_string(MyId()) + " for " + std::to_string(NumberOfPlayers) +
               " participants" + (network->isMasterClient() ? ", the master" : ""));
  StopAllRoutines();
  showNetInfoMsg("", net_status::kNextFrame);
  if (UI_Battle* screen = ui_Battle.get()) screen->ShowGameInfoPnl(true);
  if (Tips* loading = tips.get()) {
    if (Text* tip = loading->TipsTxt.get()) tip->gameObject().SetActive(false);
  }
  if (network->isMasterClient()) {
    StartRoutine("startTimer", startTimer());
    if (BattleMap* map = battleMap.get()) map->CreateRandomMap();
  }
  view->RPC("updateMyData", net::RpcTarget::kAll, true, MyId(), GameData::Of(w).MY_SHIP_NAME,
            SecurePrefs::GetString(w, pref_keys::kTrenutniBrod), false);
  StartRoutine("pingCheck", pingCheck());
}

void TeamBattleController::OnPlayerJoined(const net::NetPlayer& player) {
  World& w = world();
  net::NetworkService* network = Network();
  net::NetworkView* view = View();
  if (network == nullptr || view == nullptr) return;
  if (network->isMasterClient()) {
    const int map_index = battleMap ? battleMap->MapsIndex : 0;
    view->RPC("updateMapAndTime", player, true, map_index, startTime);
    for (const auto& participant : allPlayers) {
      if (!participant->IsAi) continue;
      view->RPC("updateMyData", player, true, participant->NetID, participant->MyName,
                participant->ShipsName, true);
    }
  }
  view->RPC("updateMyData", player, true, MyId(), GameData::Of(w).MY_SHIP_NAME,
            SecurePrefs::GetString(w, pref_keys::kTrenutniBrod), false);
}

void TeamBattleController::OnPlayerLeft(const net::NetPlayer& player) {
  const auto gone =
      std::find_if(allPlayers.begin(), allPlayers.end(),
                   [&](const auto& participant) { return participant->NetID == player.actor_id; });
  if (gone != allPlayers.end()) allPlayers.erase(gone);
  UpdateList();
  if (!teams_formed_ || game_over_) return;
  // The captain's ship left with it and never sank; every peer hears of the leaving from the
  // room as it hears of a sinking, and counts the ship as sunk for the end check.
  for (const TeamList* team : {&TeamRed, &TeamBlue}) {
    if (const auto member = FindParticipant(*team, player.actor_id)) {
      member->Left = true;
      world().log().Info("team battle: player " + std::to_string(player.actor_id) +
                         " left the battle; its ship counts as sunk");
    }
  }
  CheckForWinGame();
}

// --- the gathering

void TeamBattleController::updateMapAndTime(int mapIndex, int totalSeconds,
                                            const net::MessageInfo& info) {
  World& w = world();
  BattleMap* map = battleMap.get();
  if (map == nullptr || !FromMaster(info, "updateMapAndTime") ||
      !SaneMapIndex(mapIndex, static_cast<int>(map->Maps.size()), "updateMapAndTime", w.log())) {
    return;
  }
  if (totalSeconds < 0 || totalSeconds > NumberOfPlayers) {
    w.log().Warn("team battle: \"updateMapAndTime\" with the counter at " +
                 std::to_string(totalSeconds) + " of " + std::to_string(NumberOfPlayers) +
                 " participants; ignored");
    return;
  }
  map->CreateMap(mapIndex);
  startTime = totalSeconds;
  StopRoutine("startTimer");
  StartRoutine("startTimer", startTimer());
}

Routine TeamBattleController::startTimer() {
  Rng& rng = world().rng();
  while (startTime < NumberOfPlayers) {
    co_await WaitSeconds{static_cast<float>(rng.Range(kCounterStepFrom, kCounterStepTo))};
    ++startTime;
    if (static_cast<int>(allPlayers.size()) < startTime) {
      // One after the other, while this peer is master and places are still free.
      while (IsMaster() && static_cast<int>(allPlayers.size()) < startTime) {
        AddAiParticipant();
        co_await WaitSeconds{rng.Range(kNextAiFrom, kNextAiTo)};
      }
    } else if (IsMaster()) {
      if (net::NetworkView* view = View()) {
        for (int id : SurplusAiIds(allPlayers, startTime)) {
          view->RPC("removeAi", net::RpcTarget::kAll, true, id);
        }
      }
    }
  }
}

void TeamBattleController::AddAiParticipant() {
  net::NetworkView* view = View();
  if (view == nullptr) return;
  const std::string_view ship =
      allShipsNames[world().rng().NextBelow(static_cast<std::uint32_t>(allShipsNames.size()))];
  view->RPC("updateMyData", net::RpcTarget::kAll, true, NextAiId(allPlayers), std::string(kAiName),
            std::string(ship), true);
}

void TeamBattleController::updateMyData(int netId, const std::string& myName,
                                        const std::string& shipsName, bool isAi,
                                        const net::MessageInfo& info) {
  Log& log = world().log();
  // A captain speaks for itself; AI participants are the master's.
  if (isAi ? (netId >= 0 || !FromMaster(info, "updateMyData")) : netId != info.sender.actor_id) {
    log.Warn("team battle: \"updateMyData\" for participant " + std::to_string(netId) +
             " from player " + std::to_string(info.sender.actor_id) + "; ignored");
    return;
  }
  if (FindParticipant(allPlayers, netId) != nullptr) {
    log.Warn("team battle: participant " + std::to_string(netId) + " is listed already");
    return;
  }
  allPlayers.push_back(std::make_shared<TeamPlayerData>(netId, myName, shipsName, isAi));
  log.Info("team battle: participant " + std::to_string(netId) + " \"" + myName + "\" on \"" +
           shipsName + "\" listed; " + ListedText());
  UpdateList();
  if (static_cast<int>(allPlayers.size()) == NumberOfPlayers) {
    StartRoutine("startGameCounter", startGameCounter());
  }
}

void TeamBattleController::removeAi(int netId, const net::MessageInfo& info) {
  if (!FromMaster(info, "removeAi")) return;
  const auto gone = std::find_if(allPlayers.begin(), allPlayers.end(),
                                 [&](const auto& p) { return p->NetID == netId; });
  if (gone == allPlayers.end() || !(*gone)->IsAi) {
    world().log().Warn("team battle: \"removeAi\" for " + std::to_string(netId) +
                       ", no AI participant here; ignored");
    return;
  }
  allPlayers.erase(gone);
  world().log().Info("team battle: AI participant " + std::to_string(netId) +
                     " taken off the list; " + ListedText());
  UpdateList();
}

std::string TeamBattleController::ListedText() const {
  return std::to_string(allPlayers.size()) + " of " + std::to_string(NumberOfPlayers);
}

void TeamBattleController::UpdateList() {
  if (TeamUiBattle* table = teamUi.get()) table->UpdateList(allPlayers, MyId());
}

// --- the teams

Routine TeamBattleController::startGameCounter() {
  for (int i = 0; i < kCounterSeconds; ++i) co_await WaitSeconds{1.0f};
  if (IsMaster() && !teams_formed_) FormTeams();
}

void TeamBattleController::FormTeams() {
  net::NetworkView* view = View();
  if (view == nullptr) return;
  const TeamIds teams = bs::FormTeams(allPlayers);
  view->RPC("sincTeams", net::RpcTarget::kAll, true, teams.red, teams.blue);
}

void TeamBattleController::sincTeams(const std::vector<int>& teamRedID,
                                     const std::vector<int>& teamBlueID,
                                     const net::MessageInfo& info) {
  Log& log = world().log();
  if (!FromMaster(info, "sincTeams")) return;
  if (teams_formed_) {
    log.Warn("team battle: \"sincTeams\" after the teams were formed; ignored");
    return;
  }
  teams_formed_ = true;
  const auto members = [&](const std::vector<int>& ids) {
    TeamList team;
    for (int id : ids) {
      if (auto participant = FindParticipant(allPlayers, id)) {
        team.push_back(participant);
      } else {
        log.Warn("team battle: participant " + std::to_string(id) + " of the teams is not here");
      }
    }
    return team;
  };
  TeamRed = members(teamRedID);
  TeamBlue = members(teamBlueID);
  log.Info("team battle: the teams are formed; red:" + IdsText(TeamRed) +
           " | blue:" + IdsText(TeamBlue));
  if (TeamUiBattle* table = teamUi.get()) table->ShowTeamColor(TeamRed, TeamBlue, MyId());
  if (!IsMaster()) return;
  SetOutTeam(kTeamRed, TeamRed);
  SetOutTeam(kTeamBlue, TeamBlue);
}

void TeamBattleController::SetOutTeam(int team, const TeamList& members) {
  net::NetworkService* network = Network();
  net::NetworkView* view = View();
  if (network == nullptr || view == nullptr) return;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const TeamPlayerData& member = *members[i];
    if (member.IsAi) {
      if (Transform* place = TeamPlace(team, static_cast<int>(i))) MakeAiShip(team, member, *place);
    } else if (const auto player = network->FindPlayer(member.NetID)) {
      view->RPC("startGame", *player, true, team, static_cast<int>(i));
    }
  }
}

void TeamBattleController::MakeAiShip(int team, const TeamPlayerData& member, Transform& place) {
  World& w = world();
  net::NetworkService* network = Network();
  const TeamAiShip& type = TeamAiShipFor(member.ShipsName);
  GameObject* ship =
      network->InstantiateRoomObject(type.resource, place.position(), place.rotation(), 0);
  if (ship == nullptr) {
    w.log().Error("team battle: the AI ship \"" + std::string(type.resource) +
                  "\" could not be made");
    return;
  }
  AddAiCaptain(*ship);
  setUpAiShipStats(*ship, type.level_from, type.level_to, w.rng());
  if (auto* stats = ship->GetComponent<ShipGameStats>()) {
    stats->SetMyNameAndTeam(member.MyName, team, member.NetID);
  }
}

Transform* TeamBattleController::TeamPlace(int team, int index) const {
  BattleMap* map = battleMap.get();
  GameObject* group = nullptr;
  if (map != nullptr) {
    group = team == kTeamBlue ? map->SpawnPlacesBlueTeam.get() : map->SpawnPlacesRedTeam.get();
  }
  Transform* place = group != nullptr ? group->transform().GetChild(index) : nullptr;
  if (place == nullptr) {
    world().log().Warn("team battle: no place " + std::to_string(index) + " for team " +
                       std::to_string(team));
  }
  return place;
}

void TeamBattleController::startGame(int team, int spawnIndex, const net::MessageInfo& info) {
  World& w = world();
  net::NetworkService* network = Network();
  if (network == nullptr || !FromMaster(info, "startGame")) return;
  if (team != kTeamRed && team != kTeamBlue) {
    w.log().Warn("team battle: \"startGame\" for team " + std::to_string(team) + "; ignored");
    return;
  }
  if (my_ship_) {
    w.log().Warn("team battle: \"startGame\" again; the ship is out already");
    return;
  }
  Transform* place = TeamPlace(team, spawnIndex);
  if (place == nullptr) return;
  GameData& data = GameData::Of(w);
  const std::string resource = SecurePrefs::GetString(w, pref_keys::kTrenutniBrod);
  GameObject* ship = network->Instantiate(resource, place->position(), place->rotation(), 0);
  if (ship == nullptr) {
    w.log().Error("team battle: the player's ship \"" + resource + "\" could not be made");
    return;
  }
  ship->AddComponent<HUDController>();
  ship->AddComponent<MyCamera>();
  my_ship_ = ship;
  data.MY_SHIP = ship;
  if (auto* stats = ship->GetComponent<ShipGameStats>()) {
    stats->SetMyNameAndTeam(data.MY_SHIP_NAME, team, MyId());
  }
  AutopilotShip(w, *ship);
  w.log().Info(std::string("team battle: this ship sets out for ") + TeamName(team) + " on place " +
               std::to_string(spawnIndex));
  const double d = std::clamp(network->time() - info.timestamp, 0.0, kLongestTransit);
  StartRoutine("startGameCor", startGameCor(d));
}

Routine TeamBattleController::startGameCor(double d) {
  co_await WaitSeconds{static_cast<float>(d) + kStartDelay};
  if (ShipController* mine = ControllerOf(my_ship_.get())) {
    mine->ActivateShip();
    if (net::NetworkService* network = Network()) {
      world().log().Info("team battle: the ship sails at network time " +
                         std::to_string(network->time()));
    }
  }
  if (IsMaster()) {
    const std::vector<GameObject*> ships = GameData::Of(world()).ALL_SHIPS;
    for (GameObject* ship : ships) {
      ShipController* controller = ControllerOf(ship);
      if (controller != nullptr && controller->IsAi) controller->ActivateShip();
    }
  }
  if (UI_Battle* screen = ui_Battle.get()) {
    screen->ShowGameInfoPnl(false);
    screen->ShowBattleButtons(true);
  }
}

// --- the ships' records and the end

void TeamBattleController::UpdateTeamRecord(int team, int net_id, Stat stat, int value) {
  const auto record = FindParticipant(team == kTeamRed ? TeamRed : TeamBlue, net_id);
  if (record == nullptr) return;
  switch (stat) {
    case Stat::kScore:
      record->Score = value;
      break;
    case Stat::kKills:
      record->Kills = value;
      break;
    case Stat::kDeaths:
      record->Deaths = value;
      break;
  }
}

void TeamBattleController::CheckForWinGame() {
  if (!teams_formed_ || game_over_) return;
  if (const std::optional<int> winner = WinningTeam(TeamRed, TeamBlue)) endGame(*winner);
}

void TeamBattleController::endGame(int winner) {
  World& w = world();
  game_over_ = true;
  winning_team_ = winner;
  w.log().Info(std::string("team battle: the game is over, ") +
               (winner == kTeamRed ? TeamUiBattle::kRedWins : TeamUiBattle::kBlueWins));
  w.log().Info("team battle: red ends with" + ResultsText(TeamRed) + " | blue ends with" +
               ResultsText(TeamBlue));
  const std::vector<GameObject*> ships = GameData::Of(w).ALL_SHIPS;
  for (GameObject* ship : ships) {
    if (ShipController* controller = ControllerOf(ship)) controller->MapEnd();
  }
  if (AudioSource* sound = MapEndSound.get()) sound->Play();
  StopAllRoutines();
  GameData::Of(w).IS_CONNECTION_OK = false;
  if (UI_Battle* screen = ui_Battle.get()) {
    screen->ShowGameInfoPnl(true);
    screen->ShowBattleButtons(false);
  }
  ShowGameStats();
  Invoke("invokeWinBonus", kWinBonusDelay, [this] { invokeWinBonus(); });
}

void TeamBattleController::ShowGameStats() {
  if (TeamUiBattle* table = teamUi.get()) {
    local_results_row_ = table->ShowResults(TeamRed, TeamBlue, MyId(), winning_team_);
  }
}

void TeamBattleController::invokeWinBonus() {
  if (!winning_team_.has_value()) return;
  const auto me = FindParticipant(*winning_team_ == kTeamRed ? TeamRed : TeamBlue, MyId());
  if (me == nullptr || me->IsAi || me->Score <= 0) return;
  TeamUiBattle* table = teamUi.get();
  Text* cell = table != nullptr && local_results_row_.has_value()
                   ? table->Cell(*local_results_row_, "Score")
                   : nullptr;
  ParticleEfects* effects = ParticleEfects::Instance(world());
  if (cell == nullptr || effects == nullptr) return;
  if (EarnedGold* gold = effects->GetGoldToGet()) {
    gold->StartAnimation(cell->transform().position(), kWinGoldPerPoint * me->Score);
  }
}

// --- the ping

Routine TeamBattleController::pingCheck() {
  for (;;) {
    net::NetworkService* network = Network();
    if (network == nullptr || !network->connected()) co_return;
    CheckPing(world(), *network, ui_Battle.get(), isSwitchMasterSent);
    co_await WaitSeconds{1.0f};
  }
}

// --- status messages and the connection's troubles

void TeamBattleController::showNetInfoMsg(const std::string& msg, float shownTime) {
  if (!NetMsg) return;
  ShowStatusText(NetMsg.get(), msg, world().log());
  CancelInvoke("deleteNetMsg");
  if (shownTime >= 0.0f) Invoke("deleteNetMsg", shownTime, [this] { deleteNetMsg(); });
}

void TeamBattleController::deleteNetMsg() {
  HideStatusText(NetMsg.get(), ui_Battle.get(), true);
}

void TeamBattleController::OnMasterClientChanged(const net::NetPlayer& new_master) {
  world().log().Info("team battle: the master is now player " +
                     std::to_string(new_master.actor_id) + (IsMaster() ? " (this peer)" : ""));
}

void TeamBattleController::OnFailedToConnect(net::ConnectFailure cause) {
  world().log().Info(std::string("team battle: could not connect: ") +
                     net::ConnectFailureName(cause));
}

void TeamBattleController::OnDisconnected() {
  // The camera rides on the player's ship, which goes with the room.
  if (Camera* camera = Camera::Main(world())) camera->transform().SetParent(nullptr);
  showNetInfoMsg(std::string(net_status::kDisconnected), net_status::kTroubleSeconds);
}

void TeamBattleController::OnUserLimitReached() {
  showNetInfoMsg(std::string(net_status::kServerFull), net_status::kTroubleSeconds);
}

// --- leaving

void TeamBattleController::Leave() {
  if (net::NetworkService* network = Network()) network->Disconnect();
}

void TeamBattleController::OnApplicationQuit() {
  Leave();
}

void TeamBattleController::OnApplicationPause(bool paused) {
  if (paused) Leave();
}

// --- helpers

net::NetworkService* TeamBattleController::Network() const {
  return world().FindSystem<net::NetworkService>();
}

net::NetworkView* TeamBattleController::View() const {
  return GetComponent<net::NetworkView>();
}

bool TeamBattleController::IsMaster() const {
  net::NetworkService* network = Network();
  return network != nullptr && network->isMasterClient();
}

int TeamBattleController::MyId() const {
  net::NetworkService* network = Network();
  return network != nullptr ? network->player().actor_id : 0;
}

bool TeamBattleController::FromMaster(const net::MessageInfo& info, std::string_view method) const {
  net::NetworkService* network = Network();
  return network != nullptr && SentByMaster(*network, info, method, world().log());
}

}  // namespace bs
