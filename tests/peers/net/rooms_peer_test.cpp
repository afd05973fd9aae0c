/*
 * Runs several room clients against one in-memory room service and checks how they meet in rooms,
 * how the master role moves between them, and how offline mode stands apart from the service. Each
 * test adds peers, brings them in with Enter or Connect, acts on one client and then steps the
 * peers, because what one client does reaches the others only through stepping. Results are read
 * from two sides: the client's current state through net(i), and the ordered log of what it was
 * told through rec(i). A peer is addressed by the index of its Add call.
 */
#include <gtest/gtest.h>

#include "tests/peers/net/peer_support.h"

namespace bs::net::peertest {
namespace {

// Asks each listed client for its own view, so 1 rules out both a room without a master and two
// clients claiming the role. The peers listed must share a room for that reading: peer 3 of the
// first test is master of another room and is left out.
int Masters(PeerTest& t, std::initializer_list<std::size_t> peers) {
  int n = 0;
  for (std::size_t i : peers) n += t.net(i).isMasterClient();
  return n;
}

TEST(RoomsPeerTest, RandomJoinFillsARoomToItsMaximumThenFailsOverToCreation) {
  PeerTest t;
  for (int i = 0; i < 4; ++i) t.Add();
  // Each Enter finishes before the next begins, so the seats fill in index order: peers 0, 1 and 2
  // take the three places and peer 3 is the one left over.
  for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(t.Enter(i, 3)) << "peer " << i;

  // The first found no room and made one; the next two joined it; the fourth found it full.
  EXPECT_EQ(t.rec(0).events,
            (std::vector<std::string>{"lobby", "random failed", "created", "joined",
                                      "player joined 2", "player joined 3"}));
  EXPECT_EQ(t.net(1).roomName(), t.net(0).roomName());
  EXPECT_EQ(t.net(2).roomName(), t.net(0).roomName());
  EXPECT_NE(t.net(3).roomName(), t.net(0).roomName());
  EXPECT_TRUE(t.rec(3).Heard("random failed"));
  EXPECT_TRUE(t.rec(3).Heard("created"));

  for (std::size_t i : {0, 1, 2}) {
    ASSERT_EQ(t.net(i).playerList().size(), 3u);
    // playerList counts the client itself and otherPlayers does not, hence 3 against 2.
    EXPECT_EQ(t.net(i).otherPlayers().size(), 2u);
    EXPECT_EQ(t.net(i).masterClient()->actor_id, t.net(0).player().actor_id);
    EXPECT_EQ(t.net(i).roomMaxPlayers(), 3);
  }
  // The last to join still has the creator at the head of its list, so entry 0 is not the local
  // player.
  EXPECT_EQ(t.net(2).playerList()[0].name, "captain 0");
  // Actor ids are distinct and the creator of each room is its master.
  EXPECT_NE(t.net(1).player().actor_id, t.net(2).player().actor_id);
  EXPECT_EQ(Masters(t, {0, 1, 2}), 1);
  EXPECT_TRUE(t.net(3).isMasterClient());
}

TEST(RoomsPeerTest, ARefusedCreationIsReportedByItsRequestIdAndCanBeTriedAgain) {
  PeerTest t;
  t.Add();
  ASSERT_TRUE(t.Connect(0));
  // Larger than any room the service makes: the error names this request.
  t.net(0).CreateRoom(RoomOptions{1000, true, true});
  ASSERT_TRUE(t.peers.StepUntil([&] { return t.Count(0, "create failed") == 1; }, 5));
  // The refusal leaves the client in the lobby, so the second CreateRoom can go out without
  // connecting again.
  EXPECT_TRUE(t.net(0).insideLobby());
  EXPECT_FALSE(t.net(0).inRoom());
  t.net(0).CreateRoom(RoomOptions{10, true, true});
  ASSERT_TRUE(t.peers.StepUntil([&] { return t.net(0).inRoom(); }, 5));
  // The whole log is compared: a single "lobby" at its head shows that the failure did not send
  // the client through the lobby a second time.
  EXPECT_EQ(t.rec(0).events,
            (std::vector<std::string>{"lobby", "create failed", "created", "joined"}));
}

TEST(RoomsPeerTest, PeersOfDifferentVersionsNeverShareARoom) {
  PeerTest t;
  t.Add();
  t.Add();
  // With room for ten, peer 0's room still has nine free seats, so a lack of space cannot be what
  // keeps peer 1 out.
  ASSERT_TRUE(t.Enter(0, 10, "RezuDid2.2"));
  ASSERT_TRUE(t.Enter(1, 10, "TeamBattle2.2"));
  EXPECT_TRUE(t.rec(1).Heard("random failed"));
  EXPECT_EQ(t.net(0).playerList().size(), 1u);
  EXPECT_EQ(t.net(1).playerList().size(), 1u);
  EXPECT_TRUE(t.net(1).isMasterClient());
}

TEST(RoomsPeerTest, WhenTheMasterLeavesEveryOtherPeerLearnsTheOneNewMaster) {
  PeerTest t;
  for (int i = 0; i < 3; ++i) t.Add();
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(t.Enter(i));
  // Both ids are read while peer 0 still exists; its client is not used after RemovePeer.
  std::int32_t old_master = t.net(0).player().actor_id;
  std::int32_t next = t.net(1).player().actor_id;

  t.peers.RemovePeer(0);
  ASSERT_TRUE(
      t.peers.StepUntil([&] { return t.rec(2).Heard("master " + std::to_string(next)); }, 2));
  // The wait above watches peer 2 only; these 0.2 s let the same news arrive at peer 1 before both
  // are checked.
  t.peers.StepSeconds(0.2);
  for (std::size_t i : {1, 2}) {
    EXPECT_TRUE(t.rec(i).Heard("player left " + std::to_string(old_master)));
    EXPECT_TRUE(t.rec(i).Heard("master " + std::to_string(next)));
    EXPECT_EQ(t.net(i).playerList().size(), 2u);
  }
  EXPECT_EQ(Masters(t, {1, 2}), 1);
  EXPECT_TRUE(t.net(1).isMasterClient());
}

TEST(RoomsPeerTest, TheMasterHandsItsRoleAwayOnRequest) {
  PeerTest t;
  t.Add();
  t.Add();
  // The third stops answering once it is in: it never pings.
  MemoryPeers::PeerOptions mute;
  mute.client.ping_interval_s = 1e9;
  t.Add(mute);
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(t.Enter(i));
  NetPlayer third = t.net(2).player();

  // Only the master may give the role to another player.
  EXPECT_FALSE(t.net(1).SetMasterClient(third));
  // The true result is not taken as the change itself: the test steps until peer 2 sees itself as
  // master.
  EXPECT_TRUE(t.net(0).SetMasterClient(third));
  ASSERT_TRUE(t.peers.StepUntil([&] { return t.net(2).isMasterClient(); }, 2));
  t.peers.StepSeconds(0.2);
  // Looking at the last entry also shows that nothing was reported after the handover.
  for (std::size_t i : {0, 1, 2}) {
    EXPECT_EQ(t.rec(i).events.back(), "master " + std::to_string(third.actor_id)) << i;
  }
  EXPECT_EQ(Masters(t, {0, 1, 2}), 1);

  // Any player may take the role itself (a room whose master stopped answering).
  t.peers.StepSeconds(rooms::RoomSettings{}.master_silence_s);
  // The default silence period has now passed without a ping from the mute master. Peer 1 names
  // itself here, whereas its refused call above named another player.
  EXPECT_TRUE(t.net(1).SetMasterClient(t.net(1).player()));
  ASSERT_TRUE(t.peers.StepUntil([&] { return t.net(1).isMasterClient(); }, 2));
  t.peers.StepSeconds(0.2);
  EXPECT_EQ(Masters(t, {0, 1, 2}), 1);
}

TEST(RoomsPeerTest, TwoPlayersTakingTheRoleAtOnceLeaveExactlyOneMasterThatAllAgreeOn) {
  PeerTest t;
  for (int i = 0; i < 3; ++i) t.Add();
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(t.Enter(i));
  // Both requests are made before any step, so neither client can have heard of the other's. Which
  // one wins is left open; only a single, agreed master is required.
  EXPECT_TRUE(t.net(1).SetMasterClient(t.net(1).player()));
  EXPECT_TRUE(t.net(2).SetMasterClient(t.net(2).player()));
  t.peers.StepSeconds(0.5);
  EXPECT_EQ(Masters(t, {0, 1, 2}), 1);
  std::int32_t master = t.net(0).masterClient()->actor_id;
  EXPECT_EQ(t.net(1).masterClient()->actor_id, master);
  EXPECT_EQ(t.net(2).masterClient()->actor_id, master);
}

TEST(RoomsPeerTest, AMasterChangeReachesEveryInterestedComponentOnEveryPeer) {
  PeerTest t;
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  // Peer 0 makes both objects while it is master, and the 0.3 s let peer 1 build its copies before
  // the role moves.
  t.net(0).InstantiateRoomObject("AI_nina", Vec3{}, Quat::Identity(), 0);
  t.net(0).InstantiateRoomObject("nina", Vec3{}, Quat::Identity(), 0);
  t.peers.StepSeconds(0.3);
  ASSERT_TRUE(t.net(0).SetMasterClient(t.net(1).player()));
  t.peers.StepSeconds(0.3);
  for (std::size_t i : {0, 1}) {
    for (const char* ship : {"AI_nina", "nina"}) {
      // Exactly one is expected on each of the four hulls, two ships on two peers, so a missed
      // notice and a repeated one both fail.
      EXPECT_EQ(t.peers.world(i).Find(ship)->GetComponent<Hull>()->master_changes, 1)
          << ship << " on peer " << i;
    }
    EXPECT_EQ(t.Count(i, "master " + std::to_string(t.net(1).player().actor_id)), 1u);
  }
  // Room objects follow the master role, not their maker: peer 0 created this ship, yet it now
  // belongs to peer 1.
  EXPECT_TRUE(t.peers.world(1).Find("nina")->GetComponent<NetworkView>()->isMine());
  EXPECT_FALSE(t.peers.world(0).Find("nina")->GetComponent<NetworkView>()->isMine());
}

TEST(RoomsPeerTest, NoNewPlayerJoinsAClosedRoom) {
  PeerTest t;
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  EXPECT_TRUE(t.net(0).CloseRoom());
  ASSERT_TRUE(t.Enter(1));
  EXPECT_TRUE(t.rec(1).Heard("random failed"));
  EXPECT_NE(t.net(1).roomName(), t.net(0).roomName());
}

TEST(RoomsPeerTest, AnInvisibleRoomIsNeverFoundByARandomJoin) {
  PeerTest t;
  t.Add();
  t.Add();
  // Connect stops in the lobby, so the room can be made by hand with the options this test needs.
  ASSERT_TRUE(t.Connect(0));
  t.net(0).CreateRoom(RoomOptions{1, false, true});
  ASSERT_TRUE(t.peers.StepUntil([&] { return t.net(0).inRoom(); }, 2));
  ASSERT_TRUE(t.Enter(1));
  EXPECT_TRUE(t.rec(1).Heard("random failed"));
}

TEST(RoomsPeerTest, OfflineModeOnARoomClientNeedsNoServer) {
  PeerTest t;
  t.Add();
  RoomClient& net = t.net(0);
  ASSERT_TRUE(net.SetOfflineMode(true));
  ASSERT_TRUE(net.CreateRoom(RoomOptions{1, false, true}));
  // No step lies between CreateRoom and this check: offline, the room exists as soon as the call
  // returns.
  EXPECT_TRUE(net.isMasterClient());
  GameObject* ship = net.InstantiateRoomObject("AI_nina", Vec3{}, Quat::Identity(), 0);
  ASSERT_NE(ship, nullptr);
  EXPECT_TRUE(ship->GetComponent<NetworkView>()->isMine());
  ship->GetComponent<NetworkView>()->RPC("sincMyName", RpcTarget::kAll, true, "Nemo");
  // The RPC to all has already run locally, again without a step.
  EXPECT_EQ(ship->GetComponent<Hull>()->captain, "Nemo");
  t.peers.StepSeconds(0.1);
  EXPECT_TRUE(t.rec(0).Heard("joined"));
  EXPECT_EQ(t.peers.service().core().stats().connections, 0u);
}

TEST(RoomsPeerTest, ARoomClientBackFromOfflineModeMeetsOthersThroughTheServer) {
  PeerTest t;
  t.Add();
  t.Add();
  RoomClient& net = t.net(0);
  ASSERT_TRUE(net.SetOfflineMode(true));
  ASSERT_TRUE(net.CreateRoom(RoomOptions{1, false, true}));
  ASSERT_NE(net.Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0), nullptr);

  // Leaving offline mode drops the offline room and its objects, and the client ends up
  // disconnected, so it has to Enter like a new peer.
  ASSERT_TRUE(net.SetOfflineMode(false));
  EXPECT_FALSE(net.offlineMode());
  EXPECT_FALSE(net.connected());
  EXPECT_FALSE(net.isMasterClient());
  EXPECT_TRUE(net.networkObjects().empty());
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  EXPECT_EQ(net.playerList().size(), 2u);
  // Sent by peer 1 to the others only, so a 7 in peer 0's marks must have come from the other
  // peer.
  SceneView(t.peers.world(1)).RPC("mark", RpcTarget::kOthers, true, 7);
  ASSERT_TRUE(t.peers.StepUntil([&] { return !t.rec(0).marks.empty(); }, 5));
  EXPECT_EQ(t.rec(0).marks, std::vector<int>{7});
  EXPECT_EQ(t.peers.service().core().stats().connections, 2u);
}

}  // namespace
}  // namespace bs::net::peertest
