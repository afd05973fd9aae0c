#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "game/control/ui_battle.h"
#include "game/online/net_status.h"
#include "net/memory/link_settings.h"
#include "tests/peers/net/peer_support.h"
#include "tests/peers/online/battle_room_peers.h"

namespace bs::onlinetest {
namespace {

void SetLatency(BattleRoom& room, std::size_t i, double one_way_s) {
  net::LinkSettings link;
  link.latency_s = one_way_s;
  room.peers.transport(i).SetLinks(link, link);
}

// A room whose master never tells a joiner the map and time: a bare client of the
// free-for-all's version with nothing but a recorder of what it hears. A silent one has stopped
// answering altogether, as a master that hung or lost its link would: it never pings.
std::size_t BareMaster(BattleRoom& room, bool silent = true) {
  net::MemoryPeers::PeerOptions options = Link(0.03);
  if (silent) options.client.ping_interval_s = 1e9;
  const std::size_t i = room.peers.AddPeer(options);
  net::peertest::SetUpScene(room.world(i));
  room.net(i).ConnectUsingSettings(BattleController::kGameVersion);
  EXPECT_TRUE(room.StepUntil([&] { return room.net(i).insideLobby(); }, 5));
  room.net(i).CreateRoom({BattleController::kRoomPlayers, true, true});
  EXPECT_TRUE(room.StepUntil([&] { return room.net(i).inRoom(); }, 5));
  return i;
}

bool Heard(BattleRoom& room, std::size_t i, const std::string& event) {
  return net::peertest::RecorderOf(room.world(i)).Heard(event);
}

TEST(RoomStatePeers, ARoomWhoseStateNeverCameIsClosedAndLeftForANewRoom) {
  BattleRoom room;
  const std::size_t bare = BareMaster(room);
  const std::string broken = room.net(bare).roomName();
  const std::size_t joiner = room.Add();
  room.world(joiner).scenes().LoadScene("BattleMap");
  ASSERT_TRUE(room.StepUntil([&] { return room.InRoom(joiner); }, 5));
  EXPECT_EQ(room.net(joiner).roomName(), broken);

  // With a good ping the joiner takes the master role, closes the room and makes its own.
  ASSERT_TRUE(room.StepUntil(
      [&] { return room.InRoom(joiner) && room.net(joiner).roomName() != broken; }, 20));
  EXPECT_TRUE(Heard(room, bare, "master " + std::to_string(room.net(joiner).player().actor_id)));
  EXPECT_TRUE(room.data(joiner).IS_CREATE_ROOM);
  EXPECT_TRUE(room.net(joiner).isMasterClient());
  ASSERT_TRUE(room.StepUntil([&] { return room.MyShipAfloat(joiner); }, 10));
  EXPECT_GE(room.AiShips(joiner).size(), 4u);

  // Nobody else gets into the closed room.
  const std::size_t third = room.Add();
  ASSERT_TRUE(room.Enter(third));
  EXPECT_EQ(room.net(third).roomName(), room.net(joiner).roomName());
}

TEST(RoomStatePeers, AMasterThatStillAnswersKeepsItsRoleAndTheJoinerLeavesForANewRoom) {
  BattleRoom room;
  const std::size_t bare = BareMaster(room, false);
  const std::string broken = room.net(bare).roomName();
  const std::size_t joiner = room.Add();
  room.world(joiner).scenes().LoadScene("BattleMap");
  ASSERT_TRUE(room.StepUntil([&] { return room.InRoom(joiner); }, 5));
  ASSERT_TRUE(room.StepUntil(
      [&] { return room.InRoom(joiner) && room.net(joiner).roomName() != broken; }, 20));
  EXPECT_TRUE(room.net(bare).isMasterClient()) << "a live room is never taken from its master";
  EXPECT_TRUE(room.net(joiner).isMasterClient());
  ASSERT_TRUE(room.StepUntil([&] { return room.MyShipAfloat(joiner); }, 10));
}

TEST(RoomStatePeers, WithAPingOfASecondTheBrokenRoomIsLeftAtOnceWithoutTakingItOver) {
  BattleRoom room;
  const std::size_t bare = BareMaster(room);
  const std::string broken = room.net(bare).roomName();
  const std::size_t joiner = room.Add(Link(0.6));
  room.world(joiner).scenes().LoadScene("BattleMap");
  ASSERT_TRUE(room.StepUntil([&] { return room.InRoom(joiner); }, 10));
  ASSERT_TRUE(room.StepUntil(
      [&] { return room.InRoom(joiner) && room.net(joiner).roomName() != broken; }, 30));
  EXPECT_FALSE(Heard(room, bare, "master " + std::to_string(room.net(bare).player().actor_id)));
  for (const std::string& event : net::peertest::RecorderOf(room.world(bare)).events) {
    EXPECT_EQ(event.rfind("master", 0), std::string::npos) << event;
  }
}

// The ping decides on whole milliseconds: 999 is usable, 1000 is not. The clock steps in
// quarter milliseconds so that the measured round trips are those of the links.
class PingPeers : public ::testing::TestWithParam<int> {};

TEST_P(PingPeers, AMasterWithAPingOfASecondHandsItsRoleOnceToAnotherCaptain) {
  const int ping_ms = GetParam();
  BattleRoom room;
  room.Add();
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.Enter(1));
  SetLatency(room, 0, (ping_ms - 0.25) / 2000.0);
  constexpr float kStep = 0.00025f;
  for (int i = 0; i < 4 * 4000; ++i) room.peers.Step(kStep);
  EXPECT_EQ(room.net(0).GetPing(), ping_ms);
  const bool too_slow = ping_ms >= BattleController::kPingTooHighMs;
  EXPECT_EQ(room.net(0).isMasterClient(), !too_slow);
  EXPECT_EQ(room.net(1).isMasterClient(), too_slow);
  EXPECT_EQ(room.controller(0).isSwitchMasterSent, too_slow);
  EXPECT_EQ(room.data(0).IS_CONNECTION_OK, !too_slow);
  EXPECT_EQ(UI_Battle::instance(room.world(0))->PingIsToHigh->activeSelf(), too_slow);
  EXPECT_EQ(UI_Battle::instance(room.world(0))->NetPing->text(), std::to_string(ping_ms));
  EXPECT_TRUE(room.data(1).IS_CONNECTION_OK);
}

INSTANTIATE_TEST_SUITE_P(Milliseconds, PingPeers, testing::Values(999, 1000));

TEST(RoomStatePeers, ANewMasterWhoseMatchRanOutUnendedStartsThePause) {
  BattleRoom room(20, 8);
  room.Add();
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.Enter(1));
  ASSERT_TRUE(room.StepUntil([&] { return room.map(0).GetMapTimeInSeconds() <= 1; }, 25));
  // The news of the master's departure reaches the other captain only after its match is over.
  SetLatency(room, 1, 3.5);
  room.peers.RemovePeer(0);
  ASSERT_TRUE(room.StepUntil([&] { return room.net(1).isMasterClient(); }, 10));
  EXPECT_LE(room.map(1).MapTimeLeft.count(), 0);
  ASSERT_TRUE(room.StepUntil([&] { return room.map(1).IsMapRestarting; }, 10));
  SetLatency(room, 1, 0.03);
  ASSERT_TRUE(room.StepUntil([&] { return !room.map(1).IsMapRestarting; }, 15));
  EXPECT_TRUE(room.MyShipAfloat(1));
}

TEST(RoomStatePeers, MatchMessagesFromACaptainWhoIsNotTheMasterAreLoggedAndIgnored) {
  BattleRoom room;
  room.Add();
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.Enter(1));
  net::NetworkView& impostor =
      *room.world(1).FindWithTag("_Scripts")->GetComponent<net::NetworkView>();
  impostor.RPC("mapEnd", net::RpcTarget::kAllViaServer, true, 5);
  impostor.RPC("GetShipsReadyForNextMap", net::RpcTarget::kAllViaServer, true, 1);
  impostor.RPC("updateMapAndTime", room.net(0).player(), true, 0, 3);
  room.StepSeconds(1.0);
  for (std::size_t p = 0; p < 2; ++p) {
    EXPECT_FALSE(room.map(p).IsMapRestarting) << p;
    EXPECT_GT(room.map(p).GetMapTimeInSeconds(), 30) << p;
  }
}

// Bad values from the master itself: times that are no times of a match, maps that are not in
// the list, arguments of the wrong type.
TEST(RoomStatePeers, AbsurdTimesAndMapsFromTheMasterAreLoggedAndIgnored) {
  BattleRoom room;
  room.Add();
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.Enter(1));
  net::NetworkView& master =
      *room.world(0).FindWithTag("_Scripts")->GetComponent<net::NetworkView>();
  const net::NetPlayer joiner = room.net(1).player();
  const int left = room.map(1).GetMapTimeInSeconds();
  master.RPC("mapEnd", joiner, true, -5);
  master.RPC("mapEnd", joiner, true, 86401);
  master.RPC("mapEnd", joiner, true, std::string("soon"));
  master.RPC("updateMapAndTime", joiner, true, 0, -1);
  master.RPC("updateMapAndTime", joiner, true, 99, 30);
  master.RPC("GetShipsReadyForNextMap", joiner, true, -1);
  master.RPC("GetShipsReadyForNextMap", joiner, true, 4);
  master.RPC("spawnMyShip", joiner, true, 1.0f);
  room.StepSeconds(1.0);
  EXPECT_FALSE(room.map(1).IsMapRestarting);
  EXPECT_NEAR(room.map(1).GetMapTimeInSeconds(), left - 1, 1);
  EXPECT_TRUE(room.data(1).IS_CONNECTION_OK);
}

}  // namespace
}  // namespace bs::onlinetest
