// The battle's real bursts on a real broadside-rooms with its default limits: a master with eight
// AI ships brings three joiners up to date within one second and every call of that arrives; a
// client that floods hears the limit and is closed, and the room goes on.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <thread>

#include "tests/process/rooms/server_process.h"
#include "tests/process/rooms/ws_test_client.h"

namespace bs::net::rooms {
namespace {

using wire::CallTarget;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kControllerView = 1;
constexpr int kAiShips = 8;
constexpr int kJoiners = 3;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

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

wire::RemoteCall ToPlayer(std::int32_t actor, std::int32_t view, const std::string& method,
                          std::vector<wire::Value> args) {
  wire::RemoteCall m = Call(view, method, CallTarget::kPlayer, std::move(args));
  m.target_actor = actor;
  return m;
}

std::vector<wire::Value> ShipState(std::int32_t view) {
  return {12.5f,
          40.0f,
          std::int32_t{1000},
          view,
          wire::Vec3{1, 0, static_cast<float>(view)},
          wire::Quat{0, 0.7071f, 0, 0.7071f},
          wire::Vec3{0, 0, 1}};
}

// What the master sends a joiner: the map and its time, then for each AI ship its stats, its
// state and its long-range gun, then its own ship's state and stats.
std::vector<wire::RemoteCall> LateJoinerState(std::int32_t actor, std::int32_t own_ship,
                                              const std::vector<std::int32_t>& ai_ships) {
  std::vector<wire::RemoteCall> calls;
  calls.push_back(ToPlayer(actor, kControllerView, "updateMapAndTime",
                           {std::int32_t{2}, std::int32_t{1712345678}}));
  for (std::int32_t view : ai_ships) {
    calls.push_back(ToPlayer(actor, view, "sincMyStats",
                             {std::string("AI captain ") + std::to_string(view), std::int32_t{340},
                              std::int32_t{3}, std::int32_t{1}}));
    calls.push_back(ToPlayer(actor, view, "spawnMyShip", ShipState(view)));
    calls.push_back(ToPlayer(actor, view, "sincAiGun", {std::int32_t{25}, 180.0f}));
  }
  calls.push_back(ToPlayer(actor, own_ship, "spawnMyShip", ShipState(own_ship)));
  calls.push_back(
      ToPlayer(actor, own_ship, "sincMyStats",
               {std::string("Ana"), std::int32_t{120}, std::int32_t{1}, std::int32_t{0}}));
  return calls;
}

std::unique_ptr<WsTestClient> Player(int port, const std::string& name) {
  auto client = std::make_unique<WsTestClient>(port);
  if (!client->ok() || !client->Hello("RezuDid2.2", name)) return nullptr;
  return client;
}

std::string Key(const wire::RemoteCall& call) {
  return call.method + " on " + std::to_string(call.view_id);
}

TEST(RoomsServerBursts, ThreeJoinersInOneSecondEachGetTheWholeStateAndAFlooderIsToldAndClosed) {
  ServerProcess server({"--listen", "127.0.0.1:0"});
  ASSERT_TRUE(server.running()) << server.output();
  auto ana = Player(server.port(), "Ana");
  ASSERT_TRUE(ana);
  ana->Send(wire::CreateRoom{"", 10, true, true, 1});
  ASSERT_TRUE(ana->Await<wire::RoomJoined>());
  wire::CreateObject ship;
  ship.request_id = 2;
  ship.resource = "Etruscan";
  ana->Send(ship);
  auto own = ana->Await<wire::ObjectCreated>();
  ASSERT_TRUE(own);
  std::vector<std::int32_t> ai_ships;
  for (int i = 0; i < kAiShips; ++i) {
    wire::CreateObject ai = ship;
    ai.request_id = 3 + static_cast<std::uint32_t>(i);
    ai.resource = "AI_nina";
    ai.room_owned = true;
    ana->Send(ai);
    auto created = ana->Await<wire::ObjectCreated>();
    ASSERT_TRUE(created);
    ai_ships.push_back(created->view_id);
  }

  std::vector<std::unique_ptr<WsTestClient>> joiners;
  for (int i = 0; i < kJoiners; ++i) {
    joiners.push_back(Player(server.port(), "joiner " + std::to_string(i)));
    ASSERT_TRUE(joiners.back());
  }
  // The battle runs: the master's ships turn and fire, twenty calls a second. Then three
  // players join at once, and the master sends each its state as soon as it hears of it, its
  // ships still turning and firing.
  std::size_t state_bytes = 0;
  int sent = 0;
  auto battle_traffic = [&](int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
      std::int32_t view = ai_ships[static_cast<std::size_t>(sent) % ai_ships.size()];
      ana->Send(Call(
          view, "startShipRotation", CallTarget::kOthers,
          {wire::Vec3{1, 0, 2}, wire::Quat{0, 0, 0, 1}, wire::Vec3{0, 0, 1}, wire::Vec3{1, 0, 0}}));
      ana->Send(
          Call(view, "ShootSR", CallTarget::kOthers,
               {wire::Vec3{1, 2, 3}, wire::Quat{0, 0, 0, 1}, 12.5f, 40.0f, std::int32_t{25}}));
      sent += 2;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  };
  battle_traffic(10);
  auto start = Clock::now();
  for (int i = 0; i < kJoiners; ++i) {
    joiners[static_cast<std::size_t>(i)]->Send(
        wire::JoinRandomRoom{static_cast<std::uint32_t>(10 + i)});
  }
  for (int i = 0; i < kJoiners; ++i) {
    auto joined = ana->Await<wire::PlayerJoined>();
    ASSERT_TRUE(joined);
    for (const wire::RemoteCall& call :
         LateJoinerState(joined->player.actor_id, own->view_id, ai_ships)) {
      state_bytes += wire::Encode(call).size();
      ana->Send(call);
      ++sent;
    }
    battle_traffic(1);
  }
  double burst_s = SecondsSince(start);
  EXPECT_LT(burst_s, 1.0);
  battle_traffic(5);

  const std::size_t expected_calls = LateJoinerState(0, own->view_id, ai_ships).size();
  for (auto& joiner : joiners) {
    auto room = joiner->Await<wire::RoomJoined>();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->objects.size(), static_cast<std::size_t>(kAiShips + 1));
    std::vector<wire::RemoteCall> expected =
        LateJoinerState(room->actor_id, own->view_id, ai_ships);
    std::map<std::string, wire::RemoteCall> state;
    while (state.size() < expected.size()) {
      auto m = joiner->Receive(5);
      ASSERT_TRUE(m) << "joiner " << room->actor_id << " has " << state.size() << " of "
                     << expected.size() << " state calls";
      ASSERT_FALSE(std::holds_alternative<wire::Error>(*m));
      if (auto* call = std::get_if<wire::RemoteCall>(&*m)) {
        if (call->target == CallTarget::kPlayer) state[Key(*call)] = *call;
      }
    }
    for (const wire::RemoteCall& call : expected) {
      ASSERT_EQ(state.count(Key(call)), 1u) << Key(call);
      EXPECT_EQ(state[Key(call)].args, call.args) << Key(call);
      EXPECT_EQ(state[Key(call)].sender, 1);
    }
  }
  // The master was refused nothing: all it heard before the answer to a ping was no error.
  ana->Send(wire::Ping{42});
  while (auto m = ana->Receive(5)) {
    if (auto* error = std::get_if<wire::Error>(&*m)) ADD_FAILURE() << error->reason;
    if (std::holds_alternative<wire::Pong>(*m)) break;
  }
  ASSERT_FALSE(ana->closed());
  std::cout << "figure: the master sent " << sent << " calls, " << kJoiners << " x "
            << expected_calls << " of them the late joiners' state (" << state_bytes
            << " bytes) within " << burst_s << " s" << std::endl;

  // Like the game, everyone pings now and then, so nobody is idle while the flooder floods.
  auto keep_alive = [&] {
    ana->Send(wire::Ping{0});
    for (auto& joiner : joiners) joiner->Send(wire::Ping{0});
  };
  keep_alive();

  // A flooder in the same room hears the limit, then the close with the same reason.
  auto flood = Player(server.port(), "flood");
  ASSERT_TRUE(flood);
  flood->Send(wire::JoinRandomRoom{20});
  ASSERT_TRUE(flood->Await<wire::RoomJoined>());
  wire::RemoteCall spam =
      Call(kControllerView, "sendChatMsg", CallTarget::kOthers, {std::string("x"), 1});
  std::vector<std::uint8_t> spam_frame = wire::Encode(spam);
  for (int i = 0; i < 2000 && !flood->closed(); ++i) flood->SendRaw(spam_frame);
  auto error = flood->Await<wire::Error>();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, wire::ErrorCode::kFlood);
  EXPECT_EQ(error->reason, "more than 60 messages per second, in bursts of 320");
  EXPECT_FALSE(flood->Receive(3));
  EXPECT_TRUE(flood->closed());
  EXPECT_EQ(flood->close_reason(), error->reason);
  keep_alive();

  // Everyone else is served: every call the flooder got through reaches each of them, then the
  // master's line after it.
  ana->Send(Call(kControllerView, "sendChatMsg", CallTarget::kOthers,
                 {std::string("Ana"), std::string("after the flood")}));
  std::vector<int> flood_calls;
  for (auto& joiner : joiners) {
    int from_flood = 0;
    bool heard = false;
    while (auto m = joiner->Receive(5)) {
      auto* call = std::get_if<wire::RemoteCall>(&*m);
      if (call == nullptr || call->method != "sendChatMsg") continue;
      if (call->args == spam.args) {
        ++from_flood;
      } else if (std::get<std::string>(call->args[1]) == "after the flood") {
        heard = true;
        break;
      }
    }
    EXPECT_TRUE(heard);
    flood_calls.push_back(from_flood);
  }
  EXPECT_GE(flood_calls[0], 320 - 2);  // its hello and its join took two of the burst
  EXPECT_EQ(flood_calls, std::vector<int>(kJoiners, flood_calls[0]));
  std::cout << "figure: the flooder got " << flood_calls[0]
            << " calls through before its close, and each joiner got all of them" << std::endl;
}

}  // namespace
}  // namespace bs::net::rooms
