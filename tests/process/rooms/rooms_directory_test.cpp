#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/process/rooms/server_process.h"
#include "tests/process/rooms/ws_test_client.h"

namespace bs::net::rooms {
namespace {

using Clock = std::chrono::steady_clock;

// A dead server's rooms leave the directory within their expiry (3 s) and one refresh (0.5 s).
constexpr auto kDeadRoomsGone = std::chrono::milliseconds(4000);

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

bool Answers(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

std::string AddressOf(const ServerProcess& server) {
  return "ws://127.0.0.1:" + std::to_string(server.port()) + "/";
}

// Three room servers on loopback listing their rooms in one Redis.
class RoomsDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kRedis)) GTEST_SKIP() << kRedis << " is not installed";
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("rooms-redis-" + std::to_string(getpid()) + "-" + std::to_string(FreePort()));
    std::filesystem::create_directories(dir_);
    redis_port_ = FreePort();
    redis_ = std::make_unique<ServerProcess>(
        kRedis,
        std::vector<std::string>{"--port", std::to_string(redis_port_), "--bind", "127.0.0.1",
                                 "--save", "", "--appendonly", "no", "--dir", dir_.string()},
        false);
    for (int i = 0; i < 200 && !Answers(redis_port_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(Answers(redis_port_)) << "redis-server did not start";
    for (int i = 0; i < 3; ++i) {
      servers_.push_back(std::make_unique<ServerProcess>(std::vector<std::string>{
          "--listen", "127.0.0.1:0", "--redis", "127.0.0.1:" + std::to_string(redis_port_)}));
      ASSERT_TRUE(servers_.back()->running()) << servers_.back()->output();
    }
  }
  void TearDown() override {
    servers_.clear();
    redis_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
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

  static constexpr const char* kRedis = "/usr/bin/redis-server";
  std::filesystem::path dir_;
  int redis_port_ = 0;
  std::unique_ptr<ServerProcess> redis_;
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

}  // namespace
}  // namespace bs::net::rooms
