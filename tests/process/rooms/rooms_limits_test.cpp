// What one hostile client can do to a real broadside-rooms, and what it must not: hold the
// sockets everyone else needs, push other players out by sending more than their links carry,
// leave memory behind in rooms, or get closed without hearing why. Each test prints the figure
// it measures.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "tests/process/rooms/server_process.h"
#include "tests/process/rooms/ws_test_client.h"

namespace bs::net::rooms {
namespace {

using wire::CallTarget;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kControllerView = 1;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Bare TCP connections that never say anything, from one loopback address.
class BareSockets {
 public:
  // Opens up to count connections, all bound to source_address. One that can't bind or connect is
  // skipped silently, so fds_ may end up shorter than count. The kernel completes a connect while
  // the server has yet to accept it, so an entry in fds_ says nothing about acceptance.
  BareSockets(int port, const std::string& source_address, int count) {
    for (int i = 0; i < count; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      if (fd < 0) break;
      sockaddr_in from{};
      from.sin_family = AF_INET;
      inet_pton(AF_INET, source_address.c_str(), &from.sin_addr);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(static_cast<std::uint16_t>(port));
      inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
      // The bind has to come before the connect, as it sets the address the server counts this
      // socket under.
      if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
          connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        continue;
      }
      fds_.push_back(fd);
    }
  }
  ~BareSockets() {
    for (int fd : fds_) close(fd);
  }
  BareSockets(const BareSockets&) = delete;
  BareSockets& operator=(const BareSockets&) = delete;

  // The sockets the server has not closed.
  int Held() const {
    // A zero timeout makes poll a snapshot: 0 means nothing has happened on the socket. A close or
    // reset by the server makes it return 1, and so would any data, so this count holds just for
    // sockets the server sends nothing to. Connections still waiting to be accepted count as held.
    int held = 0;
    for (int fd : fds_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 0) == 0) ++held;
    }
    return held;
  }

 private:
  // Owned: the destructor closes them, which is why copying is deleted.
  std::vector<int> fds_;
};

// Resident memory of a process in KiB, from /proc.
long ResidentKiB(pid_t pid) {
  // The line looks like "VmRSS:    5120 kB". Dropping six characters leaves the number, and stol
  // skips the blanks before it and stops at the unit. The result is -1 when the process or the
  // line is gone.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Processor time a process has used, user and system, in seconds.
double CpuSeconds(pid_t pid) {
  // The process must still exist, since the parsing needs a non-empty text.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The second field is the command name in parentheses and may itself hold spaces or parentheses,
  // so counting starts after the last ')'. In "77 (a b) S 1 ..." the stream begins at "S", which
  // is field 3; fields 14 and 15 are user and system time in clock ticks.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Null when the connection or the hello fails, so a test can treat a refusal as a result instead
// of a failure.
std::unique_ptr<WsTestClient> Player(int port, const std::string& name,
                                     WsTestClient::Options options = {}) {
  auto client = std::make_unique<WsTestClient>(port, options);
  if (!client->ok() || !client->Hello("RezuDid2.2", name)) return nullptr;
  return client;
}

TEST(RoomsServerLimits, OneAddressCannotHoldEverySocketThePlayersNeed) {
  ServerProcess server({"--listen", "127.0.0.1:0", "--max-users", "40"});
  ASSERT_TRUE(server.running()) << server.output();
  // The crowd, the player and the health query each use an address of their own, so a per-address
  // limit met by the crowd can't be what turns the other two away.
  BareSockets hog(server.port(), "127.0.0.1", 300);
  // Gives the server time to accept the connections and close the surplus before they are counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int held = hog.Held();
  auto player = Player(server.port(), "Ana", {.source_address = "127.0.0.2"});
  HttpAnswer health = HttpGet(server.port(), "/healthz", "127.0.0.3");
  std::cout << "figure: one address holds " << held << " of 300 bare sockets; a player from "
            << "another address " << (player ? "joins" : "is refused") << "; /healthz answers "
            << health.status << std::endl;
  EXPECT_LE(held, 32);
  EXPECT_TRUE(player);
  EXPECT_EQ(health.status, 200);
}

TEST(RoomsServerLimits, HealthIsAnsweredWhenEveryPlayersSocketIsTaken) {
  // One user: 129 sockets for players and handshakes, spread over five addresses.
  ServerProcess server({"--listen", "127.0.0.1:0", "--max-users", "1"});
  ASSERT_TRUE(server.running()) << server.output();
  std::vector<std::unique_ptr<BareSockets>> crowd;
  // 5 x 26 = 130 sockets, one more than the 129, while 26 stays under the 32 one address may hold.
  for (int i = 0; i < 5; ++i) {
    crowd.push_back(
        std::make_unique<BareSockets>(server.port(), "127.0.0." + std::to_string(10 + i), 26));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(HttpGet(server.port(), "/healthz", "127.0.0.2").status, 200);
  EXPECT_EQ(HttpGet(server.port(), "/metrics", "127.0.0.2").status, 200);
  // Checked last: the refusal shows that the crowd still filled the players' sockets while the two
  // queries above were answered.
  WsTestClient late(server.port(), {.source_address = "127.0.0.3"});
  EXPECT_FALSE(late.ok());
}

TEST(RoomsServerLimits, OutOfDescriptorsTheServerWaitsInsteadOfSpinning) {
  // The shell lowers its own descriptor limit and then execs the server, which inherits the limit
  // and keeps the process id. Without exec, pid() would name the shell and CpuSeconds would
  // measure the wrong process. The binary is $0 and the arguments after it are "$@".
  ServerProcess server("/bin/sh",
                       {"-c", "ulimit -n 64 && exec \"$0\" \"$@\"", BROADSIDE_ROOMS_BINARY,
                        "--listen", "127.0.0.1:0"},
                       true);
  ASSERT_TRUE(server.running()) << server.output();
  // A hundred sockets from four addresses, each within its limit.
  std::vector<std::unique_ptr<BareSockets>> hog;
  // 4 x 25 = 100 connections against 64 descriptors. Those left over wait in the listen queue and
  // keep the listening socket readable, which is what would make a careless accept loop spin.
  for (int i = 0; i < 4; ++i) {
    hog.push_back(
        std::make_unique<BareSockets>(server.port(), "127.0.0." + std::to_string(20 + i), 25));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  double cpu_before = CpuSeconds(server.pid());
  auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // Divides by the time that really passed, as a sleep may overrun: 0.05 s of processor time over
  // 1.0 s is a share of 0.05.
  double cpu_share = (CpuSeconds(server.pid()) - cpu_before) / SecondsSince(start);
  std::cout << "figure: out of descriptors the server uses " << cpu_share << " of a processor core"
            << std::endl;
  EXPECT_LT(cpu_share, 0.2);
  EXPECT_NE(server.ReadOutput().find("cannot accept connections"), std::string::npos)
      << server.output();
  // Once descriptors are free again, health queries are answered.
  hog.clear();
  HttpAnswer health;
  // Retries because the server may need a moment to notice the closed sockets; the first 200 ends
  // the loop.
  for (auto deadline = Clock::now() + std::chrono::seconds(3);
       health.status != 200 && Clock::now() < deadline;) {
    health = HttpGet(server.port(), "/healthz");
  }
  EXPECT_EQ(health.status, 200);
}

wire::RemoteCall LargeCall() {
  // As large as a legal call gets under the default limits: four texts of 4000 bytes.
  wire::RemoteCall call;
  call.view_id = kControllerView;
  call.method = "sendChatMsg";
  call.target = CallTarget::kOthers;
  // Four arguments also tell these calls from the closing "done", which has one.
  call.args = std::vector<wire::Value>(4, std::string(4000, 'g'));
  return call;
}

TEST(RoomsServerLimits, ASenderCannotPushPlayersOnSlowLinksOutOfTheRoom) {
  ServerProcess server({"--listen", "127.0.0.1:0"});
  ASSERT_TRUE(server.running()) << server.output();
  auto ana = Player(server.port(), "Ana");
  ASSERT_TRUE(ana);
  ana->Send(wire::CreateRoom{"", 10, true, true});
  ASSERT_TRUE(ana->Await<wire::RoomJoined>());
  // Seven captains on links of 256 KB/s: each reads no faster than that.
  constexpr int kSlowPlayers = 7;
  // A call of about 16,000 bytes takes 16,000 / 256,000 = 0.0625 s, so such a link carries some 16
  // a second of the 55 sent.
  constexpr double kLinkBytesPerSecond = 256 * 1000;
  std::vector<std::unique_ptr<WsTestClient>> slow;
  // The small receive buffer keeps the kernel from soaking up the backlog on the client's side, so
  // the slowness is felt by the server.
  for (int i = 0; i < kSlowPlayers; ++i) {
    slow.push_back(
        Player(server.port(), "slow " + std::to_string(i), {.receive_buffer_bytes = 16 * 1024}));
    ASSERT_TRUE(slow.back());
    slow.back()->Send(wire::JoinRandomRoom{});
    ASSERT_TRUE(slow.back()->Await<wire::RoomJoined>());
  }
  auto griefer = Player(server.port(), "griefer");
  ASSERT_TRUE(griefer);
  griefer->Send(wire::JoinRandomRoom{});
  ASSERT_TRUE(griefer->Await<wire::RoomJoined>());

  // Every listener reads until it hears "done" or loses its connection.
  std::atomic<int> dropped{0};
  // Shared origin for the time of the first drop and for the griefer's sending schedule.
  auto start = Clock::now();
  std::atomic<double> first_drop_s{-1};
  std::mutex first_drop_mutex;
  std::string first_drop_reason;
  // Runs on a thread per client. Hearing "done" returns without counting; leaving the loop,
  // because Receive gave nothing for 20 s or the connection ended, counts as a drop. A link speed
  // of 0 reads without delay.
  auto listen = [&](WsTestClient& client, double link_bytes_per_second) {
    std::string error;
    auto last_ping = Clock::now();
    auto waiting_since = Clock::now();
    while (auto m = client.Receive(20)) {
      waiting_since = Clock::now();
      // Like the game, a listener pings every second, so it is never idle.
      if (SecondsSince(last_ping) >= 1) {
        client.Send(wire::Ping{0});
        last_ping = Clock::now();
      }
      if (auto* call = std::get_if<wire::RemoteCall>(&*m)) {
        if (call->args.size() == 1) return;  // "done"
      }
      if (auto* e = std::get_if<wire::Error>(&*m)) error = e->reason;
      if (link_bytes_per_second > 0) {
        // The message arrives decoded, so it is encoded again to learn its size, and the sleep
        // then stands for the time the link would need.
        double bytes = static_cast<double>(wire::Encode(*m).size());
        std::this_thread::sleep_for(std::chrono::duration<double>(bytes / link_bytes_per_second));
      }
    }
    // The atomic increment gives 1 to a single thread, so just the first drop records its time and
    // reason. An error message is preferred, then the close reason, then a guess from the waiting
    // time, where 19 s leaves a margin below the 20 s timeout.
    if (++dropped == 1) {
      first_drop_s = SecondsSince(start);
      std::lock_guard<std::mutex> lock(first_drop_mutex);
      if (!error.empty()) {
        first_drop_reason = error;
      } else if (!client.close_reason().empty()) {
        first_drop_reason = client.close_reason();
      } else {
        first_drop_reason =
            SecondsSince(waiting_since) < 19 ? "cut without a close" : "nothing heard for 20 s";
      }
    }
  };
  std::vector<std::thread> listeners;
  for (auto& client : slow) listeners.emplace_back(listen, std::ref(*client), kLinkBytesPerSecond);
  std::thread ana_listens(listen, std::ref(*ana), 0.0);

  // 55 large calls a second, inside the message rate, for at most ten seconds.
  std::vector<std::uint8_t> frame = wire::Encode(LargeCall());
  int sent = 0;
  // Each wake-up is computed from start, so slow sends don't add up: 18,182 µs x 55 is one second,
  // and 550 calls fill the ten. A failed send means the server has cut the griefer off.
  for (; sent < 550 && SecondsSince(start) < 10; ++sent) {
    if (!griefer->SendRaw(frame)) break;
    std::this_thread::sleep_until(start + std::chrono::microseconds(18182 * (sent + 1)));
  }
  // Ana tells everyone still there that it is over.
  wire::RemoteCall done = LargeCall();
  // Ana's own listener waits for "done" too, so the call must come back to its sender; kOthers
  // would leave her waiting until she counted as dropped.
  done.target = CallTarget::kAllViaServer;
  done.args = {std::string("done")};
  ana->Send(done);
  // The joins come before the figures are printed, as the listeners write dropped and
  // first_drop_reason until they end.
  for (auto& t : listeners) t.join();
  ana_listens.join();
  std::cout << "figure: the griefer sent " << sent << " calls of " << frame.size() << " bytes; "
            << dropped.load() << " of " << kSlowPlayers + 1
            << " listeners were dropped (the first after " << first_drop_s.load() << " s: \""
            << first_drop_reason << "\")" << std::endl;
  EXPECT_EQ(dropped.load(), 0);
  // Stopping short of 550 shows that the griefer was the one cut off, in place of its listeners.
  EXPECT_LT(sent, 550);

  // Over the byte rate, a sender hears the limit, then the connection closes with the reason.
  auto next = Player(server.port(), "next griefer");
  ASSERT_TRUE(next);
  next->Send(wire::JoinRandomRoom{});
  ASSERT_TRUE(next->Await<wire::RoomJoined>());
  // The burst holds five of these calls (87,381 bytes); the sixth is over it.
  for (int i = 0; i < 8 && !next->closed(); ++i) next->SendRaw(frame);
  auto error = next->Await<wire::Error>(5);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, wire::ErrorCode::kFlood);
  EXPECT_NE(error->reason.find("16384 bytes per second"), std::string::npos) << error->reason;
  // Nothing may follow the error. Waiting here also gives the close time to arrive before closed()
  // is asked.
  EXPECT_FALSE(next->Receive(5));
  EXPECT_TRUE(next->closed());
  EXPECT_EQ(next->close_reason(), error->reason);
}

TEST(RoomsServerLimits, FullRoomsGiveTheirMemoryBackWhenEveryoneLeaves) {
  // The message rate is raised out of the way because the filling loop takes any answer but
  // ObjectCreated for a full room, and a flood error would look the same.
  ServerProcess server({"--listen", "127.0.0.1:0", "--messages-per-second", "100000"});
  ASSERT_TRUE(server.running()) << server.output();
  auto Resident = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return ResidentKiB(server.pid());
  };
  long base = Resident();
  constexpr int kRooms = 250;
  std::vector<std::unique_ptr<WsTestClient>> masters;
  std::size_t objects_per_room = 0;
  for (int r = 0; r < kRooms; ++r) {
    // Sixteen rooms per address keep within the limit of sockets per address.
    auto master = Player(server.port(), "master " + std::to_string(r),
                         {.source_address = "127.0.1." + std::to_string(1 + r / 16)});
    ASSERT_TRUE(master);
    master->Send(wire::CreateRoom{"", 10, true, false});
    ASSERT_TRUE(master->Await<wire::RoomJoined>());
    // Objects in batches until the room refuses one.
    std::size_t created = 0;
    // All 32 answers of a batch are read even after a refusal, so none is left over. With room for
    // 64 objects, two batches succeed and the third is refused whole: 96 requests, created stays
    // 64. As created grows only while reading, the request ids run on without repeats.
    for (bool full = false; !full;) {
      constexpr int kBatch = 32;
      for (int i = 0; i < kBatch; ++i) {
        wire::CreateObject ship;
        ship.request_id = static_cast<std::uint32_t>(created + i);
        ship.resource = "AI_chinese_junk";
        ship.room_owned = true;
        master->Send(ship);
      }
      for (int i = 0; i < kBatch; ++i) {
        auto m = master->Receive(10);
        ASSERT_TRUE(m) << "room " << r << " after " << created << " objects";
        if (std::holds_alternative<wire::ObjectCreated>(*m)) {
          ++created;
        } else {
          full = true;
        }
      }
    }
    objects_per_room = created;
    // Kept connected so that all 250 rooms exist at once when the full figure is taken.
    masters.push_back(std::move(master));
  }
  long full = Resident();
  masters.clear();
  // Waits for the server itself to report no rooms, since it handles the disconnects in its own
  // time. Running out of the 10 s fails nothing here; the memory check below decides.
  for (auto deadline = Clock::now() + std::chrono::seconds(10); Clock::now() < deadline;) {
    if (HttpGet(server.port(), "/metrics").body.find("broadside_rooms_rooms 0\n") !=
        std::string::npos) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  long after = Resident();
  std::cout << "figure: " << kRooms << " rooms of " << objects_per_room << " objects: resident "
            << base / 1024.0 << " MiB at the start, " << full / 1024.0 << " MiB full ("
            << (full - base) / static_cast<double>(kRooms) << " KiB a room), " << after / 1024.0
            << " MiB after everyone left" << std::endl;
  EXPECT_EQ(objects_per_room, 64u);
  // 8 MiB over 250 rooms allows about 33 KiB kept per room.
  EXPECT_LT(after - base, 8 * 1024) << "KiB kept after the rooms emptied";
}

TEST(RoomsServerLimits, OversizedMessagesHearTheErrorBeforeTheClose) {
  ServerProcess server({"--listen", "127.0.0.1:0", "--max-message-bytes", "4096"});
  ASSERT_TRUE(server.running()) << server.output();
  // One byte over the limit, then ten times it, then 1 MiB. With the large ones, the server may
  // have unread bytes when it closes, and TCP then sends a reset that can destroy an error the
  // client has yet to read. Each size needs a new client, as the connection ends.
  for (std::size_t size : {std::size_t{4097}, std::size_t{40} * 1024, std::size_t{1} << 20}) {
    auto client = Player(server.port(), "big");
    ASSERT_TRUE(client);
    client->SendRaw(std::vector<std::uint8_t>(size, 20));
    auto error = client->Await<wire::Error>(5);
    ASSERT_TRUE(error) << size << " bytes";
    EXPECT_EQ(error->code, wire::ErrorCode::kFrameTooLarge) << size << " bytes";
    EXPECT_NE(error->reason.find("4096"), std::string::npos) << error->reason;
    EXPECT_FALSE(client->Receive(5));
    EXPECT_TRUE(client->closed());
    // 1009 is the WebSocket close code for a message too big to process.
    EXPECT_EQ(client->close_code(), 1009) << size << " bytes";
  }
}

}  // namespace
}  // namespace bs::net::rooms
