/*
 * Plays several game clients in one test process against a real broadside-rooms program or against
 * addresses that lead nowhere. Each Peer holds a World with its own room client and a Scene that
 * writes down the callbacks it gets; Enter takes a peer through the lobby into a room. The worlds
 * move only inside StepUntil, so each wait goes through it with the whole list of peers. The tests
 * then compare what the peers recorded and what their clients report.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "net/network_callbacks.h"
#include "net/network_view.h"
#include "platform/websocket/room_server_settings.h"
#include "platform/websocket/websocket_room_client.h"
#include "tests/process/net_client/rooms_binary.h"

namespace bs::net::processtest {
namespace {

// Keeps the callbacks in the order they came, as short strings, so a test can check the first, the
// last or the whole history. Marks have a list of their own, so remote calls do not change what
// the last event is.
class Scene : public Component, public NetworkCallbacks {
 public:
  void OnJoinedLobby() override { events.push_back("lobby"); }
  void OnRandomJoinFailed(const std::string&) override { events.push_back("random failed"); }
  void OnJoinedRoom() override { events.push_back("joined"); }
  void OnMasterClientChanged(const NetPlayer& p) override {
    events.push_back("master " + std::to_string(p.actor_id));
  }
  void OnFailedToConnect(ConnectFailure cause) override {
    events.push_back(std::string("failed: ") + ConnectFailureName(cause));
  }
  void OnDisconnected() override { events.push_back("disconnected"); }
  void mark(int n, const MessageInfo&) { marks.push_back(n); }
  std::vector<std::string> events;
  std::vector<int> marks;
};

// The script on the ship prefab, there to take a remote call. Awake uses the NetworkView without a
// null check, so the object needs one by then; the prefab adds it first.
class Captain : public Component {
 public:
  void Awake() override {
    GetComponent<NetworkView>()->RegisterRemote("sincMyName", this, &Captain::sincMyName);
  }
  void sincMyName(const std::string& name) { this->name = name; }
  std::string name;
};

// One player with a world of its own. The tests hold peers by unique_ptr, so a World keeps its
// address when the vector grows. net and scene are plain pointers that Peer does not delete.
struct Peer {
  explicit Peer(const WebSocketSettings& server) {
    // Every peer registers the prefab under the same name, since Instantiate on one peer passes
    // only that name and the others build their own copy.
    world.prefabs().Register("Etruscan", [](World& w) {
      GameObject* root = w.CreateObject("Etruscan");
      root->AddComponent<NetworkView>();
      root->AddComponent<Captain>();
      return root;
    });
    GameObject* scripts = world.CreateObject("Scripts");
    auto* view = scripts->AddComponent<NetworkView>();
    // The same id in every peer ties the Scripts objects together, so a mark sent from one peer's
    // view arrives at the Scene of the others.
    view->SetSceneViewId(1);
    scene = scripts->AddComponent<Scene>();
    view->RegisterRemote("mark", scene, &Scene::mark);
    net = &AddRoomClient(world, server);
  }
  World world;
  RoomClient* net = nullptr;
  Scene* scene = nullptr;
};

// Steps every World in real time until done() holds or the seconds run out.
bool StepUntil(std::vector<std::unique_ptr<Peer>>& peers, const std::function<bool()>& done,
               double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock, so one that already holds succeeds without a step,
  // and the last step before the deadline still gets its check.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Peers the condition does not ask about are stepped too, as they have to send and receive
    // their share.
    for (auto& p : peers) p->world.Step(0.005f);
  }
  return true;
}

// Takes p from unconnected to in a room: connect, lobby, a random room, or else a new one. p must
// be in peers, or it is never stepped and the wait for the lobby runs out. Each of the up to three
// waits has 10 s, so a failure can take about 30 s.
bool Enter(std::vector<std::unique_ptr<Peer>>& peers, Peer& p) {
  if (!p.net->ConnectUsingSettings("RezuDid2.2")) return false;
  if (!StepUntil(
          peers, [&] { return p.net->insideLobby(); }, 10))
    return false;
  p.net->JoinRandomRoom();
  bool answered = StepUntil(
      peers,
      [&] {
        // Only the last event counts: a peer that enters a second time may still have the refusal
        // of its first attempt further up in the list.
        return p.net->inRoom() ||
               (!p.scene->events.empty() && p.scene->events.back() == "random failed");
      },
      10);
  if (!answered) return false;
  if (p.net->inRoom()) return true;
  // The first peer on a fresh server finds no room and makes the one that the later peers join.
  p.net->CreateRoom(RoomOptions{10, true, true});
  return StepUntil(
      peers, [&] { return p.net->inRoom(); }, 10);
}

// The steps build on each other: peer 0 enters first and is the master, peers 1 and 2 follow, then
// peer 0 leaves and comes back.
TEST(RoomClientProcessTest, RealClientsShareARoomOnTheRealServer) {
  RoomsBinary server({"--listen", "127.0.0.1:0"});
  ASSERT_NE(server.port(), 0) << server.output();
  WebSocketSettings address;
  address.address = "ws://127.0.0.1:" + std::to_string(server.port()) + "/";

  std::vector<std::unique_ptr<Peer>> peers;
  for (int i = 0; i < 3; ++i) peers.push_back(std::make_unique<Peer>(address));
  ASSERT_TRUE(Enter(peers, *peers[0]));
  EXPECT_TRUE(peers[0]->net->transport().confidential());  // loopback
  // Created while peer 0 is alone in the room, so the others can get the ship only as late
  // joiners.
  GameObject* ship = peers[0]->net->Instantiate("Etruscan", Vec3{0, -100, 0}, Quat::Identity(), 0);
  ship->GetComponent<NetworkView>()->RPC("sincMyName", RpcTarget::kAll, true, "Drake");
  ASSERT_TRUE(Enter(peers, *peers[1]));
  ASSERT_TRUE(Enter(peers, *peers[2]));
  EXPECT_EQ(peers[2]->net->roomName(), peers[0]->net->roomName());

  // The late joiners got the ship; the name came to the one that was there when it was sent.
  ASSERT_TRUE(StepUntil(
      peers, [&] { return peers[2]->world.Find("Etruscan") != nullptr; }, 10));
  // Needs no wait of its own: peer 1 was stepped all through the entry of peer 2.
  ASSERT_NE(peers[1]->world.Find("Etruscan"), nullptr);
  EXPECT_EQ(peers[2]->world.Find("Etruscan")->GetComponent<NetworkView>()->viewID(),
            ship->GetComponent<NetworkView>()->viewID());

  // "All via server" reaches every peer in one order.
  NetworkView* view1 = peers[1]->world.Find("Scripts")->GetComponent<NetworkView>();
  NetworkView* view2 = peers[2]->world.Find("Scripts")->GetComponent<NetworkView>();
  // Two peers send without waiting for each other, so either mark may come first. The lists are
  // therefore compared with one another and not with 1, 2.
  view1->RPC("mark", RpcTarget::kAllViaServer, true, 1);
  view2->RPC("mark", RpcTarget::kAllViaServer, true, 2);
  ASSERT_TRUE(StepUntil(
      peers,
      [&] {
        for (auto& p : peers) {
          if (p->scene->marks.size() < 2) return false;
        }
        return true;
      },
      10));
  EXPECT_EQ(peers[0]->scene->marks, peers[1]->scene->marks);
  EXPECT_EQ(peers[0]->scene->marks, peers[2]->scene->marks);

  // Network time agrees across the peers within a few milliseconds on loopback.
  StepUntil(
      peers, [] { return false; }, 1.2);
  // The wait above has a condition that never holds: it simply runs the worlds for 1.2 s, and its
  // false result is expected.
  EXPECT_NEAR(peers[1]->net->time(), peers[0]->net->time(), 0.05);
  EXPECT_LT(peers[1]->net->GetPing(), 200);

  // The master quits: its ship goes, the next player becomes master everywhere.
  std::int32_t next = peers[1]->net->player().actor_id;
  peers[0]->net->Disconnect();
  ASSERT_TRUE(StepUntil(
      peers,
      [&] {
        // There may be no master for a moment, hence the null check before the id is read.
        return peers[2]->net->masterClient() && peers[2]->net->masterClient()->actor_id == next;
      },
      10));
  EXPECT_TRUE(peers[1]->net->isMasterClient());
  ASSERT_TRUE(StepUntil(
      peers, [&] { return peers[2]->world.Find("Etruscan") == nullptr; }, 10));

  // The same client connects again and finds its old room.
  ASSERT_TRUE(Enter(peers, *peers[0]));
  EXPECT_EQ(peers[0]->net->roomName(), peers[1]->net->roomName());
  EXPECT_EQ(peers[0]->net->playerList().size(), 3u);
  // Coming back does not return the role: peer 1 stays master.
  EXPECT_FALSE(peers[0]->net->isMasterClient());
}

// Both clients use the same address and differ only in ca_file, so the certificate check alone
// decides between failure and entry.
TEST(RoomClientProcessTest, TlsConnectsOnlyToAServerWhoseCertificateIsTrusted) {
  auto dir = std::filesystem::temp_directory_path() /
             ("broadside-net-client-tls-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string cert = (dir / "cert.pem").string();
  std::string key = (dir / "key.pem").string();
  // The certificate is self-signed, so the same file can serve as the CA file of the trusting
  // client. It names localhost, which is why the address below uses that name and not the number.
  std::string make_cert =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
      "-subj /CN=localhost -addext subjectAltName=DNS:localhost -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make_cert.c_str()), 0);
  RoomsBinary server({"--listen", "127.0.0.1:0", "--tls-cert", cert, "--tls-key", key});
  ASSERT_NE(server.port(), 0) << server.output();
  std::string wss = "wss://localhost:" + std::to_string(server.port()) + "/";

  WebSocketSettings untrusted;
  untrusted.address = wss;
  WebSocketSettings trusted = untrusted;
  trusted.ca_file = cert;
  std::vector<std::unique_ptr<Peer>> peers;
  peers.push_back(std::make_unique<Peer>(untrusted));
  peers.push_back(std::make_unique<Peer>(trusted));

  // The call itself succeeds; the refusal comes later as an event.
  ASSERT_TRUE(peers[0]->net->ConnectUsingSettings("RezuDid2.2"));
  ASSERT_TRUE(StepUntil(
      peers, [&] { return !peers[0]->scene->events.empty(); }, 10));
  EXPECT_EQ(peers[0]->scene->events[0], "failed: server certificate not trusted");

  ASSERT_TRUE(Enter(peers, *peers[1]));
  EXPECT_TRUE(peers[1]->net->transport().confidential());
  std::filesystem::remove_all(dir);
}

// One address is plain ws to a host outside loopback, from a range reserved for documentation; the
// other has a scheme that is not a WebSocket one. Both are turned down through the failure event,
// not by the return value.
TEST(RoomClientProcessTest, PlainConnectionsToRemoteHostsAreNeverAttempted) {
  std::vector<std::unique_ptr<Peer>> peers;
  WebSocketSettings remote;
  remote.address = "ws://192.0.2.1:7000/";
  peers.push_back(std::make_unique<Peer>(remote));
  WebSocketSettings garbled;
  garbled.address = "http://127.0.0.1:7000/";
  peers.push_back(std::make_unique<Peer>(garbled));
  for (auto& p : peers) ASSERT_TRUE(p->net->ConnectUsingSettings("RezuDid2.2"));
  ASSERT_TRUE(StepUntil(
      peers, [&] { return !peers[0]->scene->events.empty() && !peers[1]->scene->events.empty(); },
      5));
  EXPECT_EQ(peers[0]->scene->events[0], "failed: plain connection to a remote host refused");
  EXPECT_EQ(peers[1]->scene->events[0], "failed: invalid server address");
}

// One set of settings by name and the single event it must lead to. std::less<> lets find take a
// string_view as it is.
struct UnreachableCase {
  std::map<std::string, std::string, std::less<>> settings;
  const char* failure;
};

// The game client's settings lead to the game's failed-to-connect path whatever is wrong with
// them; nothing is attempted before the scene connects.
TEST(RoomClientProcessTest, ClientSettingsThatReachNoServerEndInAFailureToConnect) {
  const std::vector<UnreachableCase> cases = {
      {{{"BROADSIDE_ROOMS_URL", "ws://127.0.0.1:1/"}}, "failed: server unreachable"},
      {{{"BROADSIDE_ROOMS_URL", "rooms.example.org:8470"}}, "failed: invalid server address"},
      {{{"BROADSIDE_ROOMS_URL", "ws://192.0.2.1:8470/"}},
       "failed: plain connection to a remote host refused"},
      {{{"BROADSIDE_ROOMS_URL", "wss://localhost:1/"}, {"BROADSIDE_ROOMS_CA", "/nonexistent.pem"}},
       "failed: server unreachable"},
  };
  std::vector<std::unique_ptr<Peer>> peers;
  for (const UnreachableCase& c : cases) {
    // Stands in for the environment: a name the case does not list gives nullopt, as an unset
    // variable would.
    peers.push_back(std::make_unique<Peer>(RoomServerSettings([&c](std::string_view name) {
      auto it = c.settings.find(name);
      return it != c.settings.end() ? std::optional<std::string>(it->second) : std::nullopt;
    })));
  }
  StepUntil(
      peers, [] { return false; }, 0.3);
  // After 0.3 s of stepping there is still no event, so any failure below comes from the connect
  // call.
  for (auto& p : peers) {
    EXPECT_TRUE(p->scene->events.empty());
    EXPECT_FALSE(p->net->connected());
    ASSERT_TRUE(p->net->ConnectUsingSettings("RezuDid2.2"));
  }
  ASSERT_TRUE(StepUntil(
      peers,
      [&] {
        for (auto& p : peers) {
          if (p->scene->events.empty()) return false;
        }
        return true;
      },
      10));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Compares the whole list, so a second event after the failure, such as "disconnected", would
    // fail the test.
    EXPECT_EQ(peers[i]->scene->events, std::vector<std::string>{cases[i].failure}) << i;
    EXPECT_EQ(peers[i]->net->state(), NetworkService::State::kDisconnected) << i;
  }
}

}  // namespace
}  // namespace bs::net::processtest
