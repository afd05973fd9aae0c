#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "tests/process/client/rooms_and_clients.h"
#include "tests/process/rooms/ws_test_client.h"

namespace bs {
namespace {

using Clock = std::chrono::steady_clock;
using net::rooms::ServerProcess;
using net::rooms::WsTestClient;

const std::vector<std::string> kBattle = {"--scene", "BattleMap", "--seconds", "86400",
                                          "--autopilot"};
// The client's line once its ship is out in the room's battle.
constexpr const char* kInBattle = "autopilot: an AI captain sails";
constexpr const char* kDisconnected = "battle status: DISCONNECTED";
// A joiner hears the master's AI ships' guns: the two are in one room.
constexpr const char* kHeardTheMaster = "sincAiGun = ";
constexpr double kStartSeconds = 15.0;

std::string MovingTo(const std::string& url) {
  return "network: the room is on " + url + "; moving there";
}

// One value of the server's /metrics, or -1 when it does not answer.
long Metric(ServerProcess& server, const std::string& name) {
  const std::string body = net::rooms::HttpGet(server.port(), "/metrics").body;
  const std::size_t at = body.find("\n" + name + " ");
  return at == std::string::npos ? -1 : std::atol(body.c_str() + at + name.size() + 2);
}

// Waits until the metric reads the value, at most 3 s.
bool MetricReaches(ServerProcess& server, const std::string& name, long value) {
  // The servers read each other's rooms from the directory twice a second; a loaded machine takes
  // longer.
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(8);
  while (Metric(server, name) != value) {
    if (Clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Waits (at most 3 s) until a join random on the server is sent to the server at url, or with url
// empty, finds no room with space anywhere: the directory has carried the latest rooms there. A
// redirect counts its player in the room until the next refresh (twice a second), so "no room"
// holds only when it is still the answer after one.
bool JoinRandomFrom(ServerProcess& server, const std::string& url) {
  WsTestClient probe(server.port());
  if (!probe.Hello("RezuDid2.2", "Probe")) return false;
  // The servers read each other's rooms from the directory twice a second; a loaded machine takes
  // longer.
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(8);
  bool failed_before = false;
  while (Clock::now() < give_up) {
    probe.Send(net::wire::JoinRandomRoom{});
    std::optional<net::wire::Message> answer = probe.Receive();
    if (!answer || std::holds_alternative<net::wire::RoomJoined>(*answer)) return false;
    const auto* redirect = std::get_if<net::wire::Redirect>(&*answer);
    if (redirect != nullptr && redirect->address == url) return true;
    if (redirect == nullptr && url.empty() && failed_before) return true;
    failed_before = redirect == nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(redirect == nullptr ? 600 : 100));
  }
  return false;
}

class RoomsServiceClients : public RoomsAndClients {
 protected:
  void SetUp() override {
    if (!net::rooms::RedisProcess::Installed()) GTEST_SKIP() << "redis-server is not installed";
  }
  // Redis and this many room servers listing their rooms in it.
  bool StartService(int servers, const std::vector<std::string>& options = {}) {
    if (!StartRedis()) return false;
    for (int i = 0; i < servers; ++i) {
      if (!StartRooms(options)) return false;
    }
    return true;
  }
  // A battle client told the address of the i-th room server.
  ClientProcess& BattleClientOf(std::size_t i) {
    return StartClient(kBattle, {"BROADSIDE_ROOMS_URL=" + roomsUrl(i)});
  }
};

// Two clients told different servers of one service: the second is sent to the first's room and
// plays there; the server it first reached keeps nobody.
TEST_F(RoomsServiceClients, ClientsOfDifferentRoomServersEndUpInOneRoom) {
  ASSERT_TRUE(StartService(2));
  ClientProcess& first = BattleClientOf(0);
  ASSERT_NE(first.WaitForLine(kInBattle, kStartSeconds), "") << first.output();
  ASSERT_TRUE(JoinRandomFrom(rooms(1), roomsUrl(0)));
  ClientProcess& second = BattleClientOf(1);
  EXPECT_NE(second.WaitForLine(MovingTo(roomsUrl(0)), kStartSeconds), "") << second.output();
  ASSERT_NE(second.WaitForLine(kInBattle, kStartSeconds), "") << second.output();
  EXPECT_NE(second.WaitForLine(kHeardTheMaster, 5.0), "") << second.output();

  EXPECT_TRUE(MetricReaches(rooms(0), "broadside_rooms_users", 2));
  EXPECT_EQ(Metric(rooms(0), "broadside_rooms_rooms"), 1);
  EXPECT_TRUE(MetricReaches(rooms(1), "broadside_rooms_users", 0));
  EXPECT_EQ(Metric(rooms(1), "broadside_rooms_rooms"), 0);
  first.Drain();
  EXPECT_EQ(first.output().find(kDisconnected), std::string::npos) << first.output();
}

// A battle room is full with ten players; test players take the nine places beside the client.
std::vector<std::unique_ptr<WsTestClient>> FillTheRoomOn(ServerProcess& server) {
  std::vector<std::unique_ptr<WsTestClient>> fillers;
  for (int i = 0; i < 9; ++i) {
    auto filler = std::make_unique<WsTestClient>(server.port());
    EXPECT_TRUE(filler->Hello("RezuDid2.2", "Filler" + std::to_string(i)));
    filler->Send(net::wire::JoinRandomRoom{});
    EXPECT_TRUE(filler->Await<net::wire::RoomJoined>()) << "filler " << i;
    fillers.push_back(std::move(filler));
  }
  return fillers;
}

// Three servers: a full room on the first, a room on the second with a player sent there by the
// third. The first killed, its player sees "DISCONNECTED"; the second's players go on, and a new
// run of the game (the player coming back) is sent to the room that still runs.
TEST_F(RoomsServiceClients, KillingOneRoomServerEndsOnlyItsRoomsAndItsPlayersCanJoinAgain) {
  // The test players never speak after joining, and nine joining at once make the master answer
  // each of them at once, past the message rate a player may send: neither must end the room
  // before the server is killed.
  ASSERT_TRUE(StartService(
      3, {"--idle-timeout", "60", "--messages-per-second", "600", "--message-burst", "1000"}));
  ClientProcess& doomed = BattleClientOf(0);
  ASSERT_NE(doomed.WaitForLine(kInBattle, kStartSeconds), "") << doomed.output();
  std::vector<std::unique_ptr<WsTestClient>> fillers = FillTheRoomOn(rooms(0));
  // Once the others have read the full room, a join random elsewhere finds nothing and creates.
  ASSERT_TRUE(JoinRandomFrom(rooms(1), ""));
  ClientProcess& host = BattleClientOf(1);
  ASSERT_NE(host.WaitForLine(kInBattle, kStartSeconds), "") << host.output();
  ASSERT_TRUE(JoinRandomFrom(rooms(2), roomsUrl(1)));
  ClientProcess& guest = BattleClientOf(2);
  EXPECT_NE(guest.WaitForLine(MovingTo(roomsUrl(1)), kStartSeconds), "") << guest.output();
  ASSERT_NE(guest.WaitForLine(kInBattle, kStartSeconds), "") << guest.output();
  ASSERT_TRUE(MetricReaches(rooms(1), "broadside_rooms_users", 2));
  doomed.Drain();
  ASSERT_EQ(doomed.output().find(kDisconnected), std::string::npos) << doomed.output();

  rooms(0).Kill();
  EXPECT_NE(doomed.WaitForLine(kDisconnected, 5.0), "") << doomed.output();
  const long before = Metric(rooms(1), "broadside_rooms_messages_in_total");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_GT(Metric(rooms(1), "broadside_rooms_messages_in_total"), before);
  EXPECT_EQ(Metric(rooms(1), "broadside_rooms_rooms"), 1);
  for (ClientProcess* playing : {&host, &guest}) {
    playing->Drain();
    EXPECT_EQ(playing->output().find(kDisconnected), std::string::npos) << playing->output();
  }

  ClientProcess& back = BattleClientOf(2);
  EXPECT_NE(back.WaitForLine(MovingTo(roomsUrl(1)), kStartSeconds), "") << back.output();
  ASSERT_NE(back.WaitForLine(kInBattle, kStartSeconds), "") << back.output();
  EXPECT_TRUE(MetricReaches(rooms(1), "broadside_rooms_users", 3));
  EXPECT_EQ(Metric(rooms(1), "broadside_rooms_rooms"), 1);
}

}  // namespace
}  // namespace bs
