#pragma once
// Peers of the online free-for-all on the in-memory room service: each a World with the whole
// game registered that loads the scene "BattleMap", so that its battle controller connects,
// joins or creates the room, sets out its ship and, on the master, runs the AI ships and the
// match. Every World's calendar clock starts at the same moment, as devices' clocks would
// agree. Match and pause lengths are the scene's settings from the environment.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/accounts/utc_clock.h"
#include "game/core/game_data.h"
#include "game/online/battle_controller.h"
#include "game/online/battle_map.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "net/memory/memory_peers.h"
#include "net/network_view.h"
#include "scenes/scene_catalog.h"

namespace bs::onlinetest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr std::int64_t kNoon = 1798200000000;

// The scene's settings for one test; the previous values come back at its end.
class MatchLengths {
 public:
  MatchLengths(std::optional<int> match_seconds, std::optional<int> pause_seconds) {
    Set("BROADSIDE_MATCH_SECONDS", match_seconds);
    Set("BROADSIDE_PAUSE_SECONDS", pause_seconds);
  }
  ~MatchLengths() {
    unsetenv("BROADSIDE_MATCH_SECONDS");
    unsetenv("BROADSIDE_PAUSE_SECONDS");
  }
  MatchLengths(const MatchLengths&) = delete;
  MatchLengths& operator=(const MatchLengths&) = delete;

 private:
  static void Set(const char* name, std::optional<int> seconds) {
    if (seconds.has_value()) {
      setenv(name, std::to_string(*seconds).c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
};

inline net::MemoryPeers::PeerOptions Link(double one_way_s) {
  net::MemoryPeers::PeerOptions o;
  o.up.latency_s = one_way_s;
  o.down.latency_s = one_way_s;
  return o;
}

class BattleRoom {
 public:
  explicit BattleRoom(std::optional<int> match_seconds = std::nullopt,
                      std::optional<int> pause_seconds = std::nullopt)
      : lengths_(match_seconds, pause_seconds) {}

  // A new peer whose World is ready; its battle starts with Enter.
  std::size_t Add(const net::MemoryPeers::PeerOptions& link = Link(0.03),
                  const std::string& name = "") {
    const std::size_t i = peers.AddPeer(link);
    World& w = world(i);
    RegisterGame(w);
    w.Context<UtcClock>().Set(kNoon + static_cast<std::int64_t>(elapsed_ * 1000.0));
    Preferences::Of(w).SetString("IME", name.empty() ? "Captain " + std::to_string(i) : name);
    peers.network(i).SetPlayerName("captain " + std::to_string(i));
    return i;
  }

  // The peer's battle scene loads; its controller goes into the room. True once the peer is
  // in a room and its ship has been set out.
  bool Enter(std::size_t i, double max_seconds = 30) {
    world(i).scenes().LoadScene("BattleMap");
    return StepUntil([&] { return InRoom(i) && MyShipAfloat(i); }, max_seconds);
  }

  World& world(std::size_t i) { return peers.world(i); }
  net::RoomClient& net(std::size_t i) { return peers.network(i); }
  GameData& data(std::size_t i) { return GameData::Of(world(i)); }
  BattleController& controller(std::size_t i) {
    return *world(i).FindObjectOfType<BattleController>();
  }
  BattleMap& map(std::size_t i) { return *world(i).FindObjectOfType<BattleMap>(); }
  bool InRoom(std::size_t i) { return peers.alive(i) && net(i).inRoom(); }

  bool MyShipAfloat(std::size_t i) {
    GameObject* ship = data(i).MY_SHIP;
    return ship != nullptr && ship->activeSelf() && ship->transform().position().y > -1.0f;
  }

  // The view ids of the AI ships in the peer's registry, in its order.
  std::vector<std::int32_t> AiShips(std::size_t i) {
    std::vector<std::int32_t> ids;
    for (GameObject* ship : data(i).ALL_SHIPS) {
      auto* controller = ship->GetComponent<ShipController>();
      if (controller != nullptr && controller->IsAi) ids.push_back(controller->ViewId());
    }
    return ids;
  }

  ShipController* Ship(std::size_t i, std::int32_t view_id) {
    net::NetworkView* view = net(i).FindView(view_id);
    return view != nullptr ? view->GetComponent<ShipController>() : nullptr;
  }
  ShipGameStats* Stats(std::size_t i, std::int32_t view_id) {
    ShipController* ship = Ship(i, view_id);
    return ship != nullptr ? ship->GetComponent<ShipGameStats>() : nullptr;
  }
  std::int32_t MyShipId(std::size_t i) {
    GameObject* ship = data(i).MY_SHIP;
    return ship != nullptr ? ship->GetComponent<ShipController>()->ViewId() : 0;
  }

  void StepSeconds(double seconds) {
    peers.StepSeconds(seconds, kFrame);
    elapsed_ += seconds;
  }
  bool StepUntil(const std::function<bool()>& done, double max_seconds) {
    double waited = 0;
    while (!done()) {
      if (waited >= max_seconds) return false;
      peers.Step(kFrame);
      waited += kFrame;
      elapsed_ += kFrame;
    }
    return true;
  }

  net::MemoryPeers peers;

 private:
  MatchLengths lengths_;
  double elapsed_ = 0;
};

}  // namespace bs::onlinetest
