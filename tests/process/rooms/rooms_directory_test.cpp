#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>

#include "tests/process/rooms/redis_process.h"
#include "tests/process/rooms/server_process.h"
#include "tests/process/rooms/ws_test_client.h"

namespace bs::net::rooms {
namespace {

using Clock = std::chrono::steady_clock;

// A dead server's rooms leave the directory within their expiry (3 s) and one refresh (0.5 s).
constexpr auto kDeadRoomsGone = std::chrono::milliseconds(4000);

std::string AddressOf(const ServerProcess& server) {
  return "ws://127.0.0.1:" + std::to_string(server.port()) + "/";
}

// Three room servers on loopback listing their rooms in one Redis.
class RoomsDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RedisProcess::Installed()) GTEST_SKIP() << RedisProcess::kBinary << " is not installed";
    redis_ = std::make_unique<RedisProcess>();
    ASSERT_TRUE(redis_->answers()) << "redis-server did not start:\n" << redis_->output();
    for (int i = 0; i < 3; ++i) {
      servers_.push_back(std::make_unique<ServerProcess>(
          std::vector<std::string>{"--listen", "127.0.0.1:0", "--redis", redis_->address()}));
      ASSERT_TRUE(servers_.back()->running()) << servers_.back()->output();
    }
  }
  void TearDown() override {
    servers_.clear();
    redis_.reset();
  }

  std::unique_ptr<WsTestClient> Player(const ServerProcess& server, const std::string& name) {
    auto client = std::make_unique<WsTestClient>(server.port());
    EXPECT_TRUE(client->ok()) << client->error();
    EXPECT_TRUE(client->Hello("RezuDid2.2", name));
    return client;
  }
  std::unique_ptr<WsTestClient> Creator(const ServerProcess& server, const std::string& name,
                                        std::int32_t max_players) {
    auto client = Player(server, name);
    client->Send(wire::CreateRoom{"", max_players, true, true});
    EXPECT_TRUE(client->Await<wire::RoomJoined>());
    return client;
  }
  // Joins at random until the server sends the player elsewhere (the directory refreshes twice a
  // second); the address it names, or empty.
  static std::string RedirectedTo(WsTestClient& client) {
    Clock::time_point give_up = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < give_up) {
      client.Send(wire::JoinRandomRoom{});
      std::optional<wire::Message> answer = client.Receive();
      if (!answer) return "";
      if (auto* redirect = std::get_if<wire::Redirect>(&*answer)) return redirect->address;
      if (std::holds_alternative<wire::RoomJoined>(*answer)) return "joined here";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
  }
  // Joins at random until the server answers that no room has space (true), at most 3 s.
  static bool RandomJoinFails(WsTestClient& client) {
    Clock::time_point give_up = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < give_up) {
      client.Send(wire::JoinRandomRoom{});
      std::optional<wire::Message> answer = client.Receive();
      if (!answer || std::holds_alternative<wire::RoomJoined>(*answer)) return false;
      if (std::holds_alternative<wire::RandomJoinFailed>(*answer)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Waits until the server has printed text, at most 5 s.
  static bool Printed(ServerProcess& server, const std::string& text) {
    Clock::time_point give_up = Clock::now() + std::chrono::seconds(5);
    while (server.ReadOutput().find(text) == std::string::npos) {
      if (Clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  std::unique_ptr<RedisProcess> redis_;
  std::vector<std::unique_ptr<ServerProcess>> servers_;
};

TEST_F(RoomsDirectoryTest, PlayersOnDifferentServersFindEachOthersRoomAndPlayInIt) {
  auto ana = Creator(*servers_[0], "Ana", 10);
  auto bo = Player(*servers_[1], "Bo");
  ASSERT_EQ(RedirectedTo(*bo), AddressOf(*servers_[0]));
  // Bo follows: the same hello and join on the server that has the room.
  auto bo_there = Player(*servers_[0], "Bo");
  bo_there->Send(wire::JoinRandomRoom{});
  auto joined = bo_there->Await<wire::RoomJoined>();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->players.size(), 2u);
  ASSERT_TRUE(ana->Await<wire::PlayerJoined>());
  wire::RemoteCall call;
  call.view_id = 1;
  call.method = "sincPoints";
  call.target = wire::CallTarget::kOthers;
  call.args = {wire::Value(std::int32_t{50})};
  bo_there->Send(call);
  auto heard = ana->Await<wire::RemoteCall>();
  ASSERT_TRUE(heard);
  EXPECT_EQ(heard->method, "sincPoints");
  EXPECT_EQ(heard->sender, joined->actor_id);
}

// A server reads every lobby with rooms, also the ones nobody asked it about yet: the game tries a
// join random once before it creates a room.
TEST_F(RoomsDirectoryTest, TheFirstJoinRandomOnAServerFindsTheRoomElsewhere) {
  auto ana = Creator(*servers_[0], "Ana", 10);
  // Two refreshes of the other server.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  auto bo = Player(*servers_[1], "Bo");
  bo->Send(wire::JoinRandomRoom{});
  std::optional<wire::Message> answer = bo->Receive();
  ASSERT_TRUE(answer);
  auto* redirect = std::get_if<wire::Redirect>(&*answer);
  ASSERT_NE(redirect, nullptr) << wire::MessageTypeName(wire::TypeOf(*answer));
  EXPECT_EQ(redirect->address, AddressOf(*servers_[0]));
}

TEST_F(RoomsDirectoryTest, RoomFullOnOneServerSendsTheNextPlayerToARoomElsewhere) {
  auto ana = Creator(*servers_[0], "Ana", 1);
  auto cy = Creator(*servers_[2], "Cy", 4);
  auto di = Player(*servers_[0], "Di");
  EXPECT_EQ(RedirectedTo(*di), AddressOf(*servers_[2]));
}

TEST_F(RoomsDirectoryTest, KilledServersRoomsLeaveTheDirectoryWithinTheExpiry) {
  // The largest room: each redirect counts a player on its way until the next refresh.
  auto ana = Creator(*servers_[0], "Ana", 0);
  auto bo = Player(*servers_[1], "Bo");
  ASSERT_EQ(RedirectedTo(*bo), AddressOf(*servers_[0]));
  servers_[0]->Kill();
  Clock::time_point killed = Clock::now();
  EXPECT_TRUE(ana->Await<wire::Error>(2) || ana->closed());
  for (;;) {
    bo->Send(wire::JoinRandomRoom{});
    std::optional<wire::Message> answer = bo->Receive();
    ASSERT_TRUE(answer);
    if (std::holds_alternative<wire::RandomJoinFailed>(*answer)) break;
    ASSERT_TRUE(std::holds_alternative<wire::Redirect>(*answer));
    ASSERT_LT(Clock::now() - killed, kDeadRoomsGone) << "the dead server's room is still listed";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::printf("dead server's room gone from the directory after %.0f ms\n",
              std::chrono::duration<double, std::milli>(Clock::now() - killed).count());
}

// A way for the directory to go away and come back.
struct DirectoryOutage {
  const char* name;
  void (*away)(RedisProcess&);
  bool (*back)(RedisProcess&);
};

void PrintTo(const DirectoryOutage& outage, std::ostream* out) {
  *out << outage.name;
}

class RoomsDirectoryOutageTest : public RoomsDirectoryTest,
                                 public ::testing::WithParamInterface<DirectoryOutage> {};

// Without the directory every server goes on with its own rooms and offers no other; when it
// answers again (empty after a restart) each lists its rooms again and redirects resume; every
// server says so.
TEST_P(RoomsDirectoryOutageTest, ServersKeepTheirOwnRoomsAndListThemAgainWhenRedisReturns) {
  const DirectoryOutage& outage = GetParam();
  auto ana = Creator(*servers_[0], "Ana", 10);
  auto bo = Player(*servers_[1], "Bo");
  ASSERT_EQ(RedirectedTo(*bo), AddressOf(*servers_[0]));

  outage.away(*redis_);
  for (auto& server : servers_) {
    EXPECT_TRUE(Printed(*server, "does not answer")) << server->output();
  }
  EXPECT_TRUE(RandomJoinFails(*bo));
  auto cy = Player(*servers_[0], "Cy");
  cy->Send(wire::JoinRandomRoom{});
  auto joined = cy->Await<wire::RoomJoined>();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->players.size(), 2u);
  EXPECT_TRUE(ana->Await<wire::PlayerJoined>());

  ASSERT_TRUE(outage.back(*redis_)) << redis_->output();
  for (auto& server : servers_) {
    EXPECT_TRUE(Printed(*server, "answers again")) << server->output();
  }
  EXPECT_EQ(RedirectedTo(*bo), AddressOf(*servers_[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Outages, RoomsDirectoryOutageTest,
    ::testing::Values(DirectoryOutage{"KilledAndStartedEmpty", [](RedisProcess& r) { r.Kill(); },
                                      [](RedisProcess& r) { return r.Restart(); }},
                      DirectoryOutage{"FrozenAndResumed", [](RedisProcess& r) { r.Freeze(); },
                                      [](RedisProcess& r) {
                                        r.Thaw();
                                        return true;
                                      }}),
    [](const ::testing::TestParamInfo<DirectoryOutage>& info) { return info.param.name; });

}  // namespace
}  // namespace bs::net::rooms
