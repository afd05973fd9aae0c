/*
 * Drives one or two peers through refused, lost, timed-out, backgrounded and deliberate
 * disconnections on the in-memory service. Each test sets the link or limit that causes the
 * failure, steps simulated time past it, then reads the recorded events and the client's last
 * failure. Where another peer shares the room, the tests also check what that peer is left with.
 */
#include <gtest/gtest.h>

#include "tests/peers/net/peer_support.h"

namespace bs::net::peertest {
namespace {

TEST(ConnectionPeerTest, AFullServerReportsTheUserLimitAndTheFailedConnection) {
  rooms::RoomSettings settings;
  // Peer 0 takes the single place, so peer 1's request starts normally and is refused only when
  // the server answers.
  settings.max_users = 1;
  PeerTest t(settings);
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Connect(0));
  ASSERT_TRUE(t.net(1).ConnectUsingSettings("RezuDid2.2"));
  ASSERT_TRUE(t.peers.StepUntil(
      [&] { return t.net(1).state() == NetworkService::State::kDisconnected; }, 2));
  t.peers.Step();
  EXPECT_EQ(t.rec(1).events, (std::vector<std::string>{"user limit", "failed: server is full"}));
  EXPECT_EQ(t.net(1).lastFailure(), ConnectFailure::kServerFull);
  EXPECT_FALSE(t.net(1).connected());
}

TEST(ConnectionPeerTest, ALostConnectionDisconnectsAndRemovesTheRoomsObjectsLocally) {
  PeerTest t;
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  t.net(0).Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0);
  t.peers.StepSeconds(0.3);
  // Read before the cut, while peer 1 still has its actor id in the room.
  std::int32_t lost = t.net(1).player().actor_id;

  t.peers.transport(1).Cut();
  t.peers.StepSeconds(0.3);
  EXPECT_EQ(t.rec(1).events.back(), "disconnected");
  EXPECT_EQ(t.net(1).lastFailure(), ConnectFailure::kLostConnection);
  EXPECT_FALSE(t.net(1).inRoom());
  EXPECT_EQ(t.peers.world(1).Find("Etruscan"), nullptr);
  EXPECT_TRUE(t.rec(0).Heard("player left " + std::to_string(lost)));

  // A new connection starts over.
  ASSERT_TRUE(t.Enter(1));
  // Peer 0 kept the room alive, so the random join finds it again and the ship is delivered afresh
  // to the emptied World.
  EXPECT_EQ(t.net(1).roomName(), t.net(0).roomName());
  t.peers.StepSeconds(0.1);
  EXPECT_NE(t.peers.world(1).Find("Etruscan"), nullptr);
}

TEST(ConnectionPeerTest, ALinkThatFailsBeforeTheServerAnswersIsAFailedConnection) {
  PeerTest t;
  t.Add();
  ASSERT_TRUE(t.net(0).ConnectUsingSettings("RezuDid2.2"));
  // Cut before any step, so no answer can have arrived. The exact event list also shows that no
  // "disconnected" follows a connection that was never made.
  t.peers.transport(0).Cut();
  t.peers.StepSeconds(0.5);
  EXPECT_EQ(t.rec(0).events, std::vector<std::string>{"failed: server unreachable"});
}

TEST(ConnectionPeerTest, AServerThatNeverAnswersIsAFailedConnectionAfterTheTimeOut) {
  PeerTest t;
  MemoryPeers::PeerOptions o;
  // The answer would need 60 s, far beyond the 2 s limit. At 1.5 s nothing is reported yet; at 2.5
  // s the failure is.
  o.client.connect_timeout_s = 2;
  o.down.latency_s = 60;
  t.Add(o);
  ASSERT_TRUE(t.net(0).ConnectUsingSettings("RezuDid2.2"));
  t.peers.StepSeconds(1.5);
  EXPECT_TRUE(t.rec(0).events.empty());
  t.peers.StepSeconds(1);
  EXPECT_EQ(t.rec(0).events, std::vector<std::string>{"failed: server stopped answering"});
  EXPECT_EQ(t.net(0).lastFailure(), ConnectFailure::kTimeout);
}

TEST(ConnectionPeerTest, AServerThatStopsAnsweringEndsTheConnection) {
  PeerTest t;
  MemoryPeers::PeerOptions o;
  // Unlike the connect time-out, this limit is tested on a peer already in a room, so the links
  // stay fast until Enter has finished.
  o.client.answer_timeout_s = 3;
  t.Add(o);
  ASSERT_TRUE(t.Enter(0));
  // Every frame from the server now takes a minute.
  t.peers.transport(0).SetLinks({}, {60, 0, 0, 0});
  t.peers.StepSeconds(4);
  EXPECT_EQ(t.rec(0).events.back(), "disconnected");
  EXPECT_EQ(t.net(0).lastFailure(), ConnectFailure::kTimeout);
}

TEST(ConnectionPeerTest, TheConnectionDropsSoonAfterTheAppGoesToTheBackground) {
  PeerTest t;
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  t.net(0).SetBackgroundTimeout(1);
  t.net(0).ApplicationPaused(true);
  // Checks both sides of the 1 s limit: still in the room at 0.5 s, gone at 1.5 s.
  t.peers.StepSeconds(0.5);
  EXPECT_TRUE(t.net(0).inRoom());
  t.peers.StepSeconds(1);
  EXPECT_FALSE(t.net(0).connected());
  EXPECT_EQ(t.net(0).lastFailure(), ConnectFailure::kBackgroundTimeout);
  EXPECT_EQ(t.rec(0).events.back(), "disconnected");
  // The master role must not stay with the dropped peer, so the one that remains takes it over.
  EXPECT_TRUE(t.peers.StepUntil([&] { return t.net(1).isMasterClient(); }, 1));
}

TEST(ConnectionPeerTest, ABriefTripToTheBackgroundKeepsTheConnection) {
  PeerTest t;
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  t.net(0).SetBackgroundTimeout(1);
  t.net(0).ApplicationPaused(true);
  t.peers.StepSeconds(0.4);
  t.net(0).ApplicationPaused(false);
  // Steps well past the 1 s limit, so a countdown still running after the return would show up
  // here.
  t.peers.StepSeconds(2);
  EXPECT_TRUE(t.net(0).inRoom());
}

TEST(ConnectionPeerTest, DisconnectingLeavesTheRoomForTheOthers) {
  PeerTest t;
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  t.net(0).Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0);
  t.peers.StepSeconds(0.3);
  t.net(0).Disconnect();
  t.peers.StepSeconds(0.3);
  EXPECT_EQ(t.rec(0).events.back(), "disconnected");
  EXPECT_EQ(t.peers.world(0).Find("Etruscan"), nullptr);
  EXPECT_EQ(t.peers.world(1).Find("Etruscan"), nullptr);
  // Peer 0 created the room and was its master, so its leaving hands the role to peer 1.
  EXPECT_TRUE(t.net(1).isMasterClient());
  EXPECT_EQ(t.net(1).playerList().size(), 1u);
}

}  // namespace
}  // namespace bs::net::peertest
