#pragma once
// Peers of the online team battle on the in-memory room service: each a World with the whole
// game registered that loads the scene "TeamBattle", so that its controller connects, joins or
// creates the room and takes part in the gathering. The number of participants is the scene's
// setting from the environment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/core/game_data.h"
#include "game/online/battle_map.h"
#include "game/online/team_battle_controller.h"
#include "game/ships/ship_controller.h"
#include "net/memory/memory_peers.h"
#include "net/network_view.h"
#include "scenes/scene_catalog.h"

namespace bs::onlinetest {

inline constexpr float kTeamFrame = 1.0f / 60.0f;

inline net::MemoryPeers::PeerOptions TeamLink(double one_way_s) {
  net::MemoryPeers::PeerOptions o;
  o.up.latency_s = one_way_s;
  o.down.latency_s = one_way_s;
  return o;
}

class TeamRoom {
 public:
  explicit TeamRoom(int participants) {
    setenv("BROADSIDE_TEAM_PLAYERS", std::to_string(participants).c_str(), 1);
  }
  ~TeamRoom() { unsetenv("BROADSIDE_TEAM_PLAYERS"); }
  TeamRoom(const TeamRoom&) = delete;
  TeamRoom& operator=(const TeamRoom&) = delete;

  // A new peer whose World is ready; its battle starts with Load or Enter.
  std::size_t Add(const net::MemoryPeers::PeerOptions& link = TeamLink(0.03)) {
    const std::size_t i = peers.AddPeer(link);
    RegisterGame(world(i));
    Preferences::Of(world(i)).SetString("IME", "Captain " + std::to_string(i));
    Preferences::Of(world(i)).SetString("TrenutniBrod", "Etruscan");
    peers.network(i).SetPlayerName("captain " + std::to_string(i));
    return i;
  }
  void Load(std::size_t i) { world(i).scenes().LoadScene("TeamBattle"); }
  // True once the peer is in the room.
  bool Enter(std::size_t i, double max_seconds = 10) {
    Load(i);
    return StepUntil([&] { return InRoom(i); }, max_seconds);
  }

  World& world(std::size_t i) { return peers.world(i); }
  net::RoomClient& net(std::size_t i) { return peers.network(i); }
  GameData& data(std::size_t i) { return GameData::Of(world(i)); }
  TeamBattleController& controller(std::size_t i) {
    return *world(i).FindObjectOfType<TeamBattleController>();
  }
  BattleMap& map(std::size_t i) { return *world(i).FindObjectOfType<BattleMap>(); }
  bool InRoom(std::size_t i) { return peers.alive(i) && net(i).inRoom(); }

  // The participant ids in the peer's list, in its order.
  std::vector<int> Ids(std::size_t i) { return IdsOf(controller(i).allPlayers); }
  static std::vector<int> IdsOf(const TeamList& list) {
    std::vector<int> ids;
    for (const auto& participant : list) ids.push_back(participant->NetID);
    return ids;
  }
  int AiCount(std::size_t i) {
    int n = 0;
    for (const auto& participant : controller(i).allPlayers) n += participant->IsAi ? 1 : 0;
    return n;
  }

  // The ship of that participant on that peer; nullptr when there is none.
  ShipController* ShipOf(std::size_t i, int net_id) {
    for (GameObject* ship : data(i).ALL_SHIPS) {
      auto* controller = ship->GetComponent<ShipController>();
      if (controller != nullptr && controller->NetID == net_id) return controller;
    }
    return nullptr;
  }
  // A ship waits on its team's place, its bow waves alone running, until it is activated;
  // then it sails toward its heading point.
  static bool Sailing(GameObject& ship) {
    auto* controller = ship.GetComponent<ShipController>();
    return ship.activeSelf() && controller != nullptr && controller->runningRoutines() >= 2;
  }
  bool AllShipsSailing(std::size_t i, std::size_t count) {
    const std::vector<GameObject*> ships = data(i).ALL_SHIPS;
    return ships.size() == count &&
           std::all_of(ships.begin(), ships.end(), [](GameObject* ship) { return Sailing(*ship); });
  }

  // Every ship of the team but the spared participant's goes down by its controlling peer's
  // word.
  void SinkTeam(std::size_t any_peer, int team, std::optional<int> spared = std::nullopt) {
    const std::vector<GameObject*> ships = data(any_peer).ALL_SHIPS;
    for (GameObject* ship : ships) {
      auto* controller = ship->GetComponent<ShipController>();
      if (controller->Team != team || controller->NetID == spared) continue;
      const std::int32_t id = controller->ViewId();
      for (std::size_t p = 0; p < peers.size(); ++p) {
        if (!peers.alive(p)) continue;
        net::NetworkView* view = net(p).FindView(id);
        if (view != nullptr && view->isMine()) {
          view->RPC("DestroyShip", net::RpcTarget::kAll, true);
          break;
        }
      }
    }
  }

  // Two captains enter the room one after the other; true once every ship of the game sails on
  // both peers.
  bool TwoCaptainsSailing(std::size_t participants) {
    Add();
    Add();
    return Enter(0) && Enter(1) &&
           StepUntil(
               [&] { return AllShipsSailing(0, participants) && AllShipsSailing(1, participants); },
               60);
  }

  void StepSeconds(double seconds) { peers.StepSeconds(seconds, kTeamFrame); }
  bool StepUntil(const std::function<bool()>& done, double max_seconds) {
    return peers.StepUntil(done, max_seconds, kTeamFrame);
  }

  net::MemoryPeers peers;
};

}  // namespace bs::onlinetest
