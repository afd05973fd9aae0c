/*
 * Builds the Worlds that the networking tests run on and records what each one hears. Adding a
 * peer sets up its scene before any connection is made, so the callbacks and remote calls have
 * receivers from the start. Tests then enter a room, send calls through the scene view or a ship's
 * view, step the shared simulated time, and read the recorded results. The records are not cleared
 * between connections, so a test that reconnects sees the old entries too.
 */
#pragma once
// Peers for the networking tests: each World has the scripts object (scene view 1) with a
// recorder of callbacks and calls, and ship prefabs whose views record their calls too.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "net/memory/memory_peers.h"
#include "net/network_callbacks.h"
#include "net/network_view.h"

namespace bs::net::peertest {

// Everything the scene hears from the service, as short lines.
class Recorder : public Component, public NetworkCallbacks {
 public:
  void OnJoinedLobby() override { events.push_back("lobby"); }
  void OnRandomJoinFailed(const std::string&) override { events.push_back("random failed"); }
  void OnCreatedRoom() override { events.push_back("created"); }
  void OnCreateRoomFailed(const std::string&) override { events.push_back("create failed"); }
  void OnJoinedRoom() override { events.push_back("joined"); }
  void OnLeftRoom() override { events.push_back("left"); }
  void OnPlayerJoined(const NetPlayer& p) override {
    events.push_back("player joined " + std::to_string(p.actor_id));
  }
  void OnPlayerLeft(const NetPlayer& p) override {
    events.push_back("player left " + std::to_string(p.actor_id));
  }
  void OnMasterClientChanged(const NetPlayer& p) override {
    events.push_back("master " + std::to_string(p.actor_id));
  }
  void OnFailedToConnect(ConnectFailure cause) override {
    events.push_back(std::string("failed: ") + ConnectFailureName(cause));
  }
  void OnDisconnected() override { events.push_back("disconnected"); }
  void OnUserLimitReached() override { events.push_back("user limit"); }

  // Remote call "mark"(int, info), on the scene view.
  void mark(int n, const MessageInfo& info) {
    // The three lists grow together, so the same index in each describes the same call.
    marks.push_back(n);
    mark_senders.push_back(info.sender.actor_id);
    mark_stamps.push_back(info.timestamp);
  }

  // Matches the whole line, so "player left 1" does not match "player left 10".
  bool Heard(const std::string& event) const {
    for (const auto& e : events) {
      if (e == event) return true;
    }
    return false;
  }

  std::vector<std::string> events;
  std::vector<int> marks;
  std::vector<int> mark_senders;
  std::vector<double> mark_stamps;
};

// On every ship: "sincMyName"(string) and "seq"(int); counts master changes as an AI captain
// that restarts itself would.
class Hull : public Component, public NetworkCallbacks {
 public:
  void Awake() override {
    // The view must already be on the object, which is why SetUpScene adds it before the Hull.
    auto* view = GetComponent<NetworkView>();
    view->RegisterRemote("sincMyName", this, &Hull::sincMyName);
    view->RegisterRemote("seq", this, &Hull::seq);
  }
  void sincMyName(const std::string& name) { captain = name; }
  // Keeps arrival order and duplicates, so a test can compare it directly with what was sent.
  void seq(int n) { sequence.push_back(n); }
  void OnMasterClientChanged(const NetPlayer&) override { ++master_changes; }

  std::string captain;
  std::vector<int> sequence;
  int master_changes = 0;
};

// Must run once per World before RecorderOf or SceneView, which look up the "Scripts" object and
// use it without a null check.
inline void SetUpScene(World& world) {
  for (const char* name : {"Etruscan", "nina", "AI_nina"}) {
    // The pointer is captured by value and points to a string literal, so it stays valid when the
    // prefab is built later.
    world.prefabs().Register(name, [name](World& w) {
      GameObject* root = w.CreateObject(name);
      root->AddComponent<NetworkView>();
      root->AddComponent<Hull>();
      return root;
    });
  }
  GameObject* scripts = world.CreateObject("Scripts");
  scripts->SetTag("_Scripts");
  auto* view = scripts->AddComponent<NetworkView>();
  // The same fixed id in every World lets a call on this view find its counterpart without an id
  // from the service.
  view->SetSceneViewId(1);
  auto* recorder = scripts->AddComponent<Recorder>();
  view->RegisterRemote("mark", recorder, &Recorder::mark);
}

inline Recorder& RecorderOf(World& world) {
  return *world.Find("Scripts")->GetComponent<Recorder>();
}

inline NetworkView& SceneView(World& world) {
  return *world.Find("Scripts")->GetComponent<NetworkView>();
}

// Owns the peers of one test; the index returned by Add selects the World, client and recorder in
// the other methods.
class PeerTest {
 public:
  explicit PeerTest(const rooms::RoomSettings& settings = {}) : peers(settings) {}

  std::size_t Add(const MemoryPeers::PeerOptions& options = {}) {
    std::size_t i = peers.AddPeer(options);
    SetUpScene(peers.world(i));
    peers.network(i).SetPlayerName("captain " + std::to_string(i));
    return i;
  }

  RoomClient& net(std::size_t i) { return peers.network(i); }
  Recorder& rec(std::size_t i) { return RecorderOf(peers.world(i)); }

  // True only once the lobby is reached within 5 s; a refused or failed connection also ends as
  // false.
  bool Connect(std::size_t i, const std::string& version = "RezuDid2.2") {
    if (!net(i).ConnectUsingSettings(version)) return false;
    return peers.StepUntil([&] { return net(i).insideLobby(); }, 5);
  }

  // What the battle controller does: join a random room, or create one when none has space.
  bool Enter(std::size_t i, int max_players = 10, const std::string& version = "RezuDid2.2") {
    if (!Connect(i, version)) return false;
    // Counted beforehand because earlier failures stay in the record. A peer that already has one
    // must see the count reach 2 before this attempt counts as failed.
    std::size_t failures = Count(i, "random failed");
    net(i).JoinRandomRoom();
    if (!peers.StepUntil([&] { return net(i).inRoom() || Count(i, "random failed") > failures; },
                         5)) {
      return false;
    }
    // Otherwise the join failed, as it does for the first peer when no room exists yet, and this
    // peer creates one.
    if (net(i).inRoom()) return true;
    net(i).CreateRoom(RoomOptions{max_players, true, true});
    return peers.StepUntil([&] { return net(i).inRoom(); }, 5);
  }

  std::size_t Count(std::size_t i, const std::string& event) {
    std::size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& e : rec(i).events) n += e == event;
    return n;
  }

  MemoryPeers peers;
};

}  // namespace bs::net::peertest
