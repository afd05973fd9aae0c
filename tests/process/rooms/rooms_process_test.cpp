/*
 * Plays whole sessions against the real server process over sockets: a battle, misbehaving
 * clients, a slow reader, generated load, the HTTP endpoints, shutdown and start-up checks. The
 * parameterised fixture starts a fresh server for each test, and Player brings a client as far as
 * the lobby; the tests then send wire messages and await what the server relays. Order matters
 * throughout, because a client takes its messages in the order they arrive and an await consumes
 * what it reads. The RoomsServerStart tests stand outside the fixture and start servers with their
 * own options.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "tests/process/rooms/server_process.h"
#include "tests/process/rooms/ws_test_client.h"

namespace bs::net::rooms {
namespace {

using wire::CallTarget;

// The view the tests address chat calls to; unlike a ship's view id, it is not taken from an
// ObjectCreated reply.
constexpr std::int32_t kControllerView = 1;

// Builds a call with the secure flag set. The sender is not filled in here, yet the battle test
// expects it to arrive as the caller's actor id.
wire::RemoteCall Call(std::int32_t view, const std::string& method, CallTarget target,
                      std::vector<wire::Value> args) {
  wire::RemoteCall m;
  m.view_id = view;
  m.method = method;
  m.target = target;
  m.secure = true;
  m.args = std::move(args);
  return m;
}

// How the server serves its sockets: socket threads beside the room thread, and the write window.
struct Serving {
  // The numbers are kept as text because they go straight onto the command line.
  const char* io_threads;
  const char* write_window_ms;
  // Becomes the suffix of the test name, so it may hold only characters googletest accepts there:
  // letters, digits and underscores.
  const char* name;
};

// Every behaviour holds whether the sockets have threads of their own or are served on the room
// thread, and whether writes wait for a window or not.
class RoomsProcessTest : public ::testing::TestWithParam<Serving> {
 public:
  // Kept apart from SetUp so that a test which needs other limits can start its own server in the
  // same serving mode.
  static std::vector<std::string> ServingArgs() {
    return {"--io-threads", GetParam().io_threads, "--write-window-ms", GetParam().write_window_ms};
  }

 protected:
  void SetUp() override {
    // The send queue is roomy: a flooder's relayed calls must not make a busy test machine look
    // like a slow reader on the listening players (slow readers have their own test).
    std::vector<std::string> args = ServingArgs();
    // The other limits are low so that the tests can cross them quickly: a 6000-byte frame exceeds
    // 4096, 2000 calls in a burst exceed 200 a second, and a silent client is cut off after 1 s.
    args.insert(args.end(),
                {"--listen", "127.0.0.1:0", "--max-message-bytes", "4096", "--messages-per-second",
                 "200", "--hello-timeout", "1", "--max-send-queue-bytes", "8388608"});
    server_ = std::make_unique<ServerProcess>(args);
    ASSERT_TRUE(server_->running()) << server_->output();
  }

  // Returns a client that has reached the lobby but no room. It uses EXPECT because ASSERT cannot
  // be used in a function that returns a value; after a failure the caller still gets a non-null
  // client. Destroying the client ends its connection.
  std::unique_ptr<WsTestClient> Player(const std::string& name) {
    auto client = std::make_unique<WsTestClient>(server_->port());
    EXPECT_TRUE(client->ok()) << client->error();
    EXPECT_TRUE(client->Hello("RezuDid2.2", name));
    return client;
  }

  // Belongs to one test only, so each begins with no rooms and no players. The clients are locals
  // of the test body and are gone before this server is killed.
  std::unique_ptr<ServerProcess> server_;
};

// Covers both ways of serving: two socket threads with no write window, and no socket threads with
// a 5 ms window.
INSTANTIATE_TEST_SUITE_P(SocketThreads, RoomsProcessTest,
                         ::testing::Values(Serving{"2", "0", "TwoSocketThreads"},
                                           Serving{"0", "5", "OnTheRoomThreadWithAWriteWindow"}),
                         [](const ::testing::TestParamInfo<Serving>& info) {
                           return std::string(info.param.name);
                         });

TEST_P(RoomsProcessTest, ThreeCaptainsPlayAShortBattle) {
  auto ana = Player("Ana");
  ana->Send(wire::JoinRandomRoom{});
  // The server has just started, so there is no room to join yet; Ana has to create the one that
  // the others then find.
  ASSERT_TRUE(ana->Await<wire::RandomJoinFailed>());
  ana->Send(wire::CreateRoom{"", 10, true, true});
  auto room = ana->Await<wire::RoomJoined>();
  ASSERT_TRUE(room);
  // Whoever creates a room is its first master.
  EXPECT_EQ(room->master_id, room->actor_id);
  wire::CreateObject ship;
  ship.resource = "Etruscan";
  ship.position = {0, -100, 0};
  ana->Send(ship);
  auto ana_ship = ana->Await<wire::ObjectCreated>();
  ASSERT_TRUE(ana_ship);

  auto bo = Player("Bo");
  bo->Send(wire::JoinRandomRoom{});
  auto bo_room = bo->Await<wire::RoomJoined>();
  ASSERT_TRUE(bo_room);
  EXPECT_EQ(bo_room->room_name, room->room_name);
  // A late joiner learns of existing ships from the join reply itself. The size is asserted first
  // because the next line indexes the list.
  ASSERT_EQ(bo_room->objects.size(), 1u);
  EXPECT_EQ(bo_room->objects[0].view_id, ana_ship->view_id);
  auto cy = Player("Cy");
  cy->Send(wire::JoinRandomRoom{});
  ASSERT_TRUE(cy->Await<wire::RoomJoined>());

  // A heading change to the others, a broadside for everyone via the server, a chat line.
  ana->Send(Call(
      ana_ship->view_id, "startShipRotation", CallTarget::kOthers,
      {wire::Vec3{1, 0, 2}, wire::Quat{0, 0, 0, 1}, wire::Vec3{0, 0, 1}, wire::Vec3{1, 0, 0}}));
  ana->Send(Call(ana_ship->view_id, "ShootSR", CallTarget::kAllViaServer,
                 {wire::Vec3{1, 2, 3}, wire::Quat{0, 0, 0, 1}, 12.5f, 40.0f, std::int32_t{25}}));
  // Both peers must get the two calls in the order Ana sent them, although one is relayed to the
  // others and the other goes to everyone via the server.
  for (auto* peer : {bo.get(), cy.get()}) {
    auto turn = peer->Await<wire::RemoteCall>();
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->method, "startShipRotation");
    EXPECT_EQ(turn->sender, room->actor_id);
    auto shot = peer->Await<wire::RemoteCall>();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->method, "ShootSR");
  }
  // The first call Ana receives must be the shot: kOthers left her out of the rotation, while
  // kAllViaServer brings her own call back to her.
  auto own_shot = ana->Await<wire::RemoteCall>();
  ASSERT_TRUE(own_shot);
  EXPECT_EQ(own_shot->method, "ShootSR");
  bo->Send(Call(kControllerView, "sendChatMsg", CallTarget::kOthers,
                {std::string("Bo"), std::string("ahoy")}));
  auto chat = cy->Await<wire::RemoteCall>();
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->method, "sendChatMsg");
  // The arguments are the speaker and then the text, so index 1 is the line that was said.
  EXPECT_EQ(std::get<std::string>(chat->args[1]), "ahoy");

  // The master leaves: its ship goes and the longest-staying captain takes over.
  ana.reset();
  auto removed = bo->Await<wire::ObjectRemoved>();
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->view_id, ana_ship->view_id);
  auto master = bo->Await<wire::MasterChanged>();
  ASSERT_TRUE(master);
  // Bo joined before Cy, so Bo is the next master.
  EXPECT_EQ(master->master_id, bo_room->actor_id);

  // The client's own time, 7.0, must come back unchanged beside the server's clock.
  bo->Send(wire::Ping{7.0});
  auto pong = bo->Await<wire::Pong>();
  ASSERT_TRUE(pong);
  EXPECT_DOUBLE_EQ(pong->client_time, 7.0);
  EXPECT_GT(pong->server_time, 0);
}

// Ana and Bo are the bystanders whose chat has to keep flowing. Each bad client lives in a block
// of its own, so its connection is gone before the next step.
TEST_P(RoomsProcessTest, ServerSurvivesBadClientsAndKeepsServingTheOthers) {
  auto ana = Player("Ana");
  ana->Send(wire::CreateRoom{"", 10, true, true});
  ASSERT_TRUE(ana->Await<wire::RoomJoined>());
  auto bo = Player("Bo");
  bo->Send(wire::JoinRandomRoom{});
  ASSERT_TRUE(bo->Await<wire::RoomJoined>());

  // Sends one chat line from Ana and expects it to be the next call Bo receives. Calls from others
  // must therefore have been read off before this is used. The ASSERT inside leaves only the
  // lambda, not the test.
  auto still_served = [&](const char* what) {
    ana->Send(Call(kControllerView, "sendChatMsg", CallTarget::kOthers,
                   {std::string("Ana"), std::string(what)}));
    auto line = bo->Await<wire::RemoteCall>();
    ASSERT_TRUE(line) << what;
    EXPECT_EQ(std::get<std::string>(line->args[1]), what);
  };

  {
    auto garbage = Player("garbage");
    std::vector<std::uint8_t> junk = {0xff, 0x00, 0x13, 0x37};
    garbage->SendRaw(junk);
    auto error = garbage->Await<wire::Error>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, wire::ErrorCode::kUnknownOperation);
    EXPECT_FALSE(garbage->Receive(2));
    EXPECT_TRUE(garbage->closed());
  }
  still_served("after garbage");

  {
    auto big = Player("big");
    // 6000 bytes is over the 4096 limit but near enough for the server to answer with an error
    // that names the cause. The 1 MiB frame in the next block gets no such answer, only a closed
    // connection.
    big->SendRaw(std::vector<std::uint8_t>(6000, 20));
    auto error = big->Await<wire::Error>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, wire::ErrorCode::kFrameTooLarge);
  }
  {
    // Far over the limit: the WebSocket layer refuses it without buffering it.
    auto huge = Player("huge");
    huge->SendRaw(std::vector<std::uint8_t>(1 << 20, 20));
    // No call is expected here; awaiting one just keeps reading until the connection is found
    // closed or 3 s pass.
    EXPECT_FALSE(huge->Await<wire::RemoteCall>(3));
    EXPECT_TRUE(huge->closed());
  }
  still_served("after oversized frames");

  {
    auto flood = Player("flood");
    // The flooder joins the room of Ana and Bo, so the calls it sends before being cut off are
    // relayed to Bo.
    flood->Send(wire::JoinRandomRoom{});
    ASSERT_TRUE(flood->Await<wire::RoomJoined>());
    // 2000 calls would have to be spread over about ten seconds to stay within 200 a second; sent
    // back to back they trip the flood limit.
    for (int i = 0; i < 2000 && !flood->closed(); ++i) {
      flood->Send(Call(kControllerView, "sendChatMsg", CallTarget::kOthers,
                       {std::string("x"), std::string("spam")}));
    }
    auto error = flood->Await<wire::Error>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, wire::ErrorCode::kFlood);
  }
  // What the flood got through before it was cut reaches Bo first; then Ana's line.
  ana->Send(Call(kControllerView, "sendChatMsg", CallTarget::kOthers,
                 {std::string("Ana"), std::string("after the flood")}));
  bool heard = false;
  // still_served does not fit here, because an unknown number of spam lines come first. The loop
  // ends without the line if an await runs out, and heard stays false.
  while (auto line = bo->Await<wire::RemoteCall>()) {
    if (std::get<std::string>(line->args[1]) == "after the flood") {
      heard = true;
      break;
    }
  }
  EXPECT_TRUE(heard);

  {
    // A client killed in the middle of a frame.
    auto killed = Player("killed");
    killed->Send(wire::JoinRandomRoom{});
    ASSERT_TRUE(killed->Await<wire::RoomJoined>());
    // The join notice is taken first, so that the leave notice is looked for only after it.
    EXPECT_TRUE(bo->Await<wire::PlayerJoined>());
    killed->Kill();
    EXPECT_TRUE(bo->Await<wire::PlayerLeft>());
  }
  // A process killed while it sends as fast as it can.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WsTestClient sender(server_->port());
    if (sender.Hello("RezuDid2.2", "doomed")) {
      sender.Send(wire::JoinRandomRoom{});
      // Encoded once, outside the loop, so that the child spends its time sending. The 3000
      // characters keep the frame under the 4096-byte limit, so its size is not what gets it
      // refused.
      std::vector<std::uint8_t> frame =
          wire::Encode(Call(kControllerView, "sendChatMsg", CallTarget::kOthers,
                            {std::string("doomed"), std::string(3000, 'z')}));
      for (;;) sender.SendRaw(frame);
    }
    // Ends the child here. If it ran on, it would repeat the rest of the test beside the parent;
    // _exit also skips exit handlers and the flushing of stdio buffers copied from the parent.
    _exit(0);
  }
  EXPECT_TRUE(bo->Await<wire::PlayerJoined>());
  kill(child, SIGKILL);
  // Reaps the child so that it does not stay behind as a zombie.
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(bo->Await<wire::PlayerLeft>(10));

  // Raw bytes that are not even HTTP, and a hello that never comes.
  EXPECT_TRUE(SendRawTcp(server_->port(), "\x16\x03\x01 definitely not http\r\n\r\n"));
  {
    // Connects but never sends a hello. The server's limit is 1 s, so the 5 s wait leaves room for
    // a busy machine.
    WsTestClient shy(server_->port());
    ASSERT_TRUE(shy.ok());
    auto error = shy.Await<wire::Error>(5);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, wire::ErrorCode::kHelloTimeout);
  }
  still_served("at the end");

  HttpAnswer metrics = HttpGet(server_->port(), "/metrics");
  // Both checks are needed: the second alone would also pass if the metric were absent. The
  // garbage frame must have raised the count above zero.
  EXPECT_NE(metrics.body.find("broadside_rooms_decode_errors_total"), std::string::npos);
  EXPECT_EQ(metrics.body.find("broadside_rooms_decode_errors_total 0\n"), std::string::npos);
}

TEST_P(RoomsProcessTest, SlowReaderIsDroppedWithoutStallingTheRoom) {
  std::vector<std::string> args = ServingArgs();
  // One call carries 60 strings of 4000 characters, 240000 in all, which fits a 300000-byte
  // message; the 1200000-byte queue holds fewer than five once framing is added. The rate limits
  // are raised so that Ana is not cut off as a flooder.
  args.insert(args.end(),
              {"--listen", "127.0.0.1:0", "--max-message-bytes", "300000", "--messages-per-second",
               "5000", "--bytes-per-second", "100000000", "--max-send-queue-bytes", "1200000"});
  ServerProcess server(args);
  ASSERT_TRUE(server.running()) << server.output();
  // Hides the fixture's Player, which would connect to the fixture's server instead of the one
  // started here.
  auto Player = [&](const std::string& name) {
    auto client = std::make_unique<WsTestClient>(server.port());
    EXPECT_TRUE(client->Hello("RezuDid2.2", name));
    return client;
  };
  auto ana = Player("Ana");
  ana->Send(wire::CreateRoom{"", 10, true, true});
  ASSERT_TRUE(ana->Await<wire::RoomJoined>());
  auto sloth = Player("sloth");
  sloth->Send(wire::JoinRandomRoom{});
  ASSERT_TRUE(sloth->Await<wire::RoomJoined>());
  ASSERT_TRUE(ana->Await<wire::PlayerJoined>());
  // Ana sends far more than the sloth's queue holds while the sloth reads nothing; the socket
  // buffers fill, then the server's queue, then the sloth is dropped.
  std::vector<wire::Value> lines(60, std::string(4000, 'w'));
  bool dropped = false;
  for (int i = 0; i < 5000 && !dropped; ++i) {
    ana->Send(Call(kControllerView, "sendChatMsg", CallTarget::kAllViaServer, lines));
    // Each call also comes back to Ana. Reading one message per send keeps her own queue short and
    // paces her to the server, so only the sloth falls behind.
    auto own = ana->Receive(5);
    if (!own) {
      ADD_FAILURE() << "Ana lost her connection at message " << i << ": " << ana->close_reason();
      break;
    }
    // The sloth's departure is announced to Ana among her own returned calls, so one of these
    // reads yields it in place of a call.
    if (std::holds_alternative<wire::PlayerLeft>(*own)) dropped = true;
  }
  EXPECT_TRUE(dropped);
}

TEST_P(RoomsProcessTest, LoadGeneratorFillsRoomsAndEveryCallArrives) {
  // The generator opens no port of its own, so the constructor must not wait for a listening line.
  ServerProcess loadgen(BROADSIDE_LOADGEN_BINARY,
                        {"--url", "ws://127.0.0.1:" + std::to_string(server_->port()), "--rooms",
                         "2", "--players-per-room", "3", "--seconds", "2", "--rate-scale", "4"},
                        false);
  // Status 0 means that it finished by itself; a run longer than 60 s gives -1. Wait also collects
  // the output that is checked below.
  ASSERT_EQ(loadgen.Wait(60), 0) << loadgen.output();
  const std::string& line = loadgen.output();
  // Two rooms of three players make six clients. The spaces around the fields matter: without the
  // trailing one, "clients=6" would also match 60.
  EXPECT_NE(line.find("rooms=2 clients=6 "), std::string::npos) << line;
  EXPECT_NE(line.find(" lost=0 "), std::string::npos) << line;
  EXPECT_EQ(line.find(" delivered=0 "), std::string::npos) << line;
  for (const char* field : {" sent=", " p50_ms=", " p99_ms=", " msgs_per_s="}) {
    EXPECT_NE(line.find(field), std::string::npos) << field;
  }
}

TEST_P(RoomsProcessTest, HealthAndMetricsAnswerOnTheSamePort) {
  HttpAnswer health = HttpGet(server_->port(), "/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, "ok\n");
  auto ana = Player("Ana");
  ana->Send(wire::CreateRoom{"", 10, true, true});
  ASSERT_TRUE(ana->Await<wire::RoomJoined>());
  HttpAnswer metrics = HttpGet(server_->port(), "/metrics");
  EXPECT_EQ(metrics.status, 200);
  // The newline after a value makes the match exact, so 1 does not match 10. Entries that end in a
  // space check only that the metric is there. One connection is expected although this HTTP
  // request is also open, so it must not be counted.
  for (const char* line : {"broadside_rooms_connections 1\n", "broadside_rooms_rooms 1\n",
                           "# TYPE broadside_rooms_messages_in_total counter\n",
                           "broadside_rooms_bytes_out_total ", "broadside_rooms_errors_total "}) {
    EXPECT_NE(metrics.body.find(line), std::string::npos) << line << "\n" << metrics.body;
  }
  EXPECT_EQ(HttpGet(server_->port(), "/nothing-here").status, 404);
}

TEST_P(RoomsProcessTest, SigtermClosesConnectionsWithAReasonAndExitsCleanly) {
  auto ana = Player("Ana");
  auto bo = Player("Bo");
  server_->SendTerm();
  for (auto* client : {ana.get(), bo.get()}) {
    auto error = client->Await<wire::Error>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, wire::ErrorCode::kShuttingDown);
    // Nothing may follow the error: the next read has to end without a message.
    EXPECT_FALSE(client->Receive(5));
    EXPECT_TRUE(client->closed());
  }
  // Status 0 shows that the server handled the signal and exited; had SIGTERM killed it, Wait
  // would return 128 + 15 = 143.
  ASSERT_EQ(server_->Wait(10), 0) << server_->output();
  EXPECT_NE(server_->output().find("stopped"), std::string::npos);
}

TEST(RoomsServerStart, PlainOnANetworkAddressNeedsAnExplicitOptIn) {
  // Listening on all interfaces without TLS is refused, while the loopback address used by the
  // other tests needs no flag.
  ServerProcess refused({"--listen", "0.0.0.0:0"});
  EXPECT_FALSE(refused.running());
  // Status 1 marks settings that can be read but not served; a value that cannot be parsed, like
  // "lots" below, gives 2.
  EXPECT_EQ(refused.Wait(10), 1);
  EXPECT_NE(refused.output().find("in the clear"), std::string::npos) << refused.output();
  ServerProcess allowed({"--listen", "0.0.0.0:0", "--allow-plain"});
  EXPECT_TRUE(allowed.running()) << allowed.output();
  ServerProcess bad_option({"--listen", "127.0.0.1:0", "--max-users", "lots"});
  EXPECT_EQ(bad_option.Wait(10), 2);
  EXPECT_NE(bad_option.output().find("bad value for --max-users"), std::string::npos);
}

TEST(RoomsServerStart, TlsWithACertificateAndKeyFromSettings) {
  // The process id in the name keeps test runs that overlap from sharing key files.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("broadside-rooms-tls-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string key = (dir / "key.pem").string();
  std::string cert = (dir / "cert.pem").string();
  // The certificate is self-signed, so the same file can serve as the client's CA file. It has to
  // name localhost because the client checks the certificate against that name, although it
  // connects to 127.0.0.1.
  std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
      "-subj /CN=localhost -addext subjectAltName=DNS:localhost -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  {
    ServerProcess server({"--listen", "127.0.0.1:0", "--tls-cert", cert, "--tls-key", key});
    ASSERT_TRUE(server.running()) << server.output();
    EXPECT_NE(server.output().find("(tls)"), std::string::npos);
    WsTestClient client(server.port(), {true, cert});
    ASSERT_TRUE(client.ok()) << client.error();
    EXPECT_TRUE(client.Hello("TeamBattle2.2", "Ana"));
    // A client that speaks plain WebSocket to the TLS port must fail in its handshake.
    WsTestClient plain(server.port());
    EXPECT_FALSE(plain.ok());
  }
  // A certificate without its key must stop the start, with no fallback to plain serving.
  ServerProcess missing({"--listen", "127.0.0.1:0", "--tls-cert", cert});
  EXPECT_EQ(missing.Wait(10), 1);
  EXPECT_NE(missing.output().find("both a certificate file and a key file"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bs::net::rooms
