#pragma once
// Several peers of one free-for-all room on the in-memory room service, each a World with the
// battle map, the ship templates and the effect pools. A small battle-controller stand-in on
// each World respawns the ships that its peer controls. Comparisons read every ship on every
// peer by its view id.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/effects/particle_efects_object.h"
#include "engine/core/world.h"
#include "game/ai/autopilot.h"
#include "game/core/game_data.h"
#include "game/ships/battle_control.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "net/memory/memory_peers.h"
#include "net/network_view.h"
#include "scenes/prefab_catalog.h"
#include "scenes/sandbox_scene.h"
#include "scenes/scene_catalog.h"
#include "tests/support/bare_battle_services.h"

namespace bs::battletest {

inline net::MemoryPeers::PeerOptions Link(double one_way_s, double jitter_s = 0) {
  net::MemoryPeers::PeerOptions o;
  o.up.latency_s = one_way_s;
  o.down.latency_s = one_way_s;
  o.up.jitter_s = jitter_s;
  o.down.jitter_s = jitter_s;
  return o;
}

class BattlePeers {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit BattlePeers(const std::vector<net::MemoryPeers::PeerOptions>& links) {
    for (const auto& link : links) {
      const std::size_t i = peers.AddPeer(link);
      World& w = peers.world(i);
      RegisterGameLayers(w);
      RegisterPrefabs(w);
      w.scenes().Register("BattleMap", 2, [this, i](World& world) {
        BuildSandboxScene(world);
        BuildParticleEfects(world);
        testsupport::ProvideBareBattleServices(world);
        world.services().Emplace<BattleControl, Controller>(*this, i);
      });
      w.scenes().LoadScene(2);
      peers.network(i).SetPlayerName("captain " + std::to_string(i));
    }
    peers.Step(kFrame);
  }

  World& world(std::size_t i) { return peers.world(i); }
  net::RoomClient& net(std::size_t i) { return peers.network(i); }
  std::size_t size() const { return const_cast<net::MemoryPeers&>(peers).size(); }

  bool EnterAll() { return EnterFirst(size()); }

  // The first n peers join the room, one after the other.
  bool EnterFirst(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!EnterRoom(i)) return false;
    }
    return true;
  }

  bool EnterRoom(std::size_t i) {
    if (!Enter(i)) return false;
    GameData::Of(world(i)).IS_CONNECTION_OK = true;
    // Let the clock settle on the server's time.
    peers.StepSeconds(2.0, kFrame);
    return true;
  }

  // The player's ship of peer i, made deep under the sea at its own place (as the battle
  // controller does; on autopilot when that World asks for it) and then shown at a spawn place;
  // its view id once every peer has it.
  std::int32_t SpawnPlayer(std::size_t i, const std::string& resource, Vec3 pos, float yaw) {
    const float k = static_cast<float>(i + 1);
    GameObject* ship = net(i).Instantiate(resource, {0, -100 * k, 0}, Quat::Identity(), 0);
    AutopilotShip(world(i), *ship);
    GameData::Of(world(i)).MY_SHIP = ship;
    return Show(i, *ship, pos, yaw);
  }

  // An AI ship of the room, made and controlled by the master (peer 0).
  std::int32_t SpawnAi(const std::string& resource, Vec3 pos, float yaw) {
    const float n = static_cast<float>(++ai_made_);
    GameObject* ship =
        net(0).InstantiateRoomObject(resource, {100, -100 * n, 0}, Quat::Identity(), 0);
    return Show(0, *ship, pos, yaw);
  }

  ShipController* Ship(std::size_t peer, std::int32_t view_id) {
    net::NetworkView* view = net(peer).FindView(view_id);
    return view != nullptr ? view->GetComponent<ShipController>() : nullptr;
  }
  ShipGameStats* Stats(std::size_t peer, std::int32_t view_id) {
    ShipController* ship = Ship(peer, view_id);
    return ship != nullptr ? ship->GetComponent<ShipGameStats>() : nullptr;
  }

  void StepSeconds(double seconds) { peers.StepSeconds(seconds, kFrame); }
  bool StepUntil(const std::function<bool()>& done, double max_seconds) {
    return peers.StepUntil(done, max_seconds, kFrame);
  }

  // Every peer sees every listed ship as peer 0 sees it.
  void ExpectAgreement(const std::vector<std::int32_t>& ships, const std::string& when) {
    for (std::int32_t id : ships) {
      ShipController* reference = Ship(0, id);
      ShipGameStats* reference_stats = Stats(0, id);
      ASSERT_NE(reference, nullptr) << when << " ship " << id;
      for (std::size_t p = 1; p < size(); ++p) {
        ShipController* ship = Ship(p, id);
        ShipGameStats* stats = Stats(p, id);
        ASSERT_NE(ship, nullptr) << when << " ship " << id << " peer " << p;
        const std::string where =
            when + ", ship " + std::to_string(id) + ", peer " + std::to_string(p);
        EXPECT_EQ(ship->gameObject().activeSelf(), reference->gameObject().activeSelf()) << where;
        // A sunk ship is hidden where each peer sank it; only ships in play must stand alike.
        if (reference->gameObject().activeSelf()) {
          EXPECT_LT(Vec3::Distance(ship->transform().position(), reference->transform().position()),
                    0.5f)
              << where;
          EXPECT_LT(Quat::Angle(ship->transform().rotation(), reference->transform().rotation()),
                    1.0f)
              << where;
        }
        EXPECT_EQ(ship->Health(), reference->Health()) << where;
        EXPECT_EQ(ship->CurentHealth(), reference->CurentHealth()) << where;
        EXPECT_EQ(stats->Points(), reference_stats->Points()) << where;
        EXPECT_EQ(stats->Kills(), reference_stats->Kills()) << where;
        EXPECT_EQ(stats->Deaths(), reference_stats->Deaths()) << where;
        EXPECT_EQ(stats->Name(), reference_stats->Name()) << where;
      }
    }
  }

  net::MemoryPeers peers;

 private:
  struct Place {
    Vec3 pos;
    float yaw;
  };

  bool Enter(std::size_t i) {
    if (!net(i).ConnectUsingSettings("RezuDid2.2")) return false;
    if (!StepUntil([&] { return net(i).insideLobby(); }, 10)) return false;
    bool failed = false;
    struct Watch : Component, net::NetworkCallbacks {
      bool* failed = nullptr;
      void OnRandomJoinFailed(const std::string&) override { *failed = true; }
    };
    auto* watch = world(i).CreateObject("join watch")->AddComponent<Watch>();
    watch->failed = &failed;
    net(i).JoinRandomRoom();
    if (!StepUntil([&] { return net(i).inRoom() || failed; }, 10)) return false;
    world(i).Destroy(&watch->gameObject());
    if (!net(i).inRoom()) {
      net(i).CreateRoom(net::RoomOptions{10, true, true});
      if (!StepUntil([&] { return net(i).inRoom(); }, 10)) return false;
    }
    return true;
  }

  std::int32_t Show(std::size_t i, GameObject& object, Vec3 pos, float yaw) {
    auto* ship = object.GetComponent<ShipController>();
    const bool bound = StepUntil([&] { return ship->ViewId() != 0; }, 10);
    EXPECT_TRUE(bound);
    const std::int32_t id = ship->ViewId();
    EXPECT_TRUE(StepUntil(
        [&] {
          for (std::size_t p = 0; p < size(); ++p) {
            if (net(p).inRoom() && Ship(p, id) == nullptr) return false;
          }
          return true;
        },
        10));
    places_[id] = Place{pos, yaw};
    GameObject* spawn = world(i).CreateObject("Spawn " + std::to_string(id));
    spawn->transform().SetPositionAndRotation(pos, Quat::Euler(0, yaw, 0));
    ship->RespawnShip(spawn->transform());
    world(i).Destroy(spawn);
    return id;
  }

  void Respawn(std::size_t i, GameObject& ship_object, float seconds) {
    auto* ship = ship_object.GetComponent<ShipController>();
    const std::int32_t id = ship->ViewId();
    // A tiny stand-in of the battle controller's respawn routine, on the peer's scripts object.
    GameObject* scripts = world(i).FindWithTag("_Scripts");
    auto* timer = scripts->AddComponent<RespawnTimer>();
    timer->Arm(seconds, [this, i, id] {
      ShipController* s = Ship(i, id);
      if (s == nullptr) return;
      GameObject* spawn = world(i).CreateObject("Respawn place");
      spawn->transform().SetPositionAndRotation(places_[id].pos,
                                                Quat::Euler(0, places_[id].yaw, 0));
      s->RespawnShip(spawn->transform());
      world(i).Destroy(spawn);
    });
  }

  // The battle controller's respawn: 10 s (or 5 s for an AI ship) after sinking, at the spawn
  // place of the ship's first appearance.
  class Controller final : public BattleControl {
   public:
    Controller(BattlePeers& peers, std::size_t peer) : peers_(peers), peer_(peer) {}
    bool IsTutorial() const override { return false; }
    void StartSpawnShip(float seconds) override {
      GameObject* ship = GameData::Of(peers_.world(peer_)).MY_SHIP;
      if (ship != nullptr) peers_.Respawn(peer_, *ship, seconds);
    }
    void RespawnAiShip(float seconds, GameObject& ship) override {
      peers_.Respawn(peer_, ship, seconds);
    }

   private:
    BattlePeers& peers_;
    std::size_t peer_;
  };

  class RespawnTimer : public Component {
   public:
    void Arm(float seconds, std::function<void()> respawn) {
      Invoke("respawn", seconds, std::move(respawn));
    }
  };

  std::map<std::int32_t, Place> places_;
  int ai_made_ = 0;
};

}  // namespace bs::battletest
