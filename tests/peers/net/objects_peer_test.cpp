/*
 * Checks that networked objects and their ownership stay the same on every peer while players
 * create, name and remove ships, join late or leave. Peers enter one after another, so peer 0
 * creates the room and is its first master. The tests then act on one peer, step until the
 * messages have travelled, and compare the objects, view ids and owners found in the other Worlds.
 */
#include <gtest/gtest.h>

#include "tests/peers/net/peer_support.h"

namespace bs::net::peertest {
namespace {

// Lists objects as "name@view id" in the client's own order, so comparing two lists checks names,
// ids and order together.
std::vector<std::string> Names(World& world, RoomClient& net) {
  std::vector<std::string> names;
  for (GameObject* o : net.networkObjects()) {
    names.push_back(o->name() + "@" + std::to_string(o->GetComponent<NetworkView>()->viewID()));
  }
  (void)world;
  return names;
}

TEST(ObjectsPeerTest, ACreatedObjectAndTheCallsMadeOnItAtOnceReachEveryPeer) {
  PeerTest t;
  for (int i = 0; i < 3; ++i) t.Add();
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(t.Enter(i));

  GameObject* ship = t.net(1).Instantiate("Etruscan", Vec3{0, -200, 0}, Quat::Identity(), 0);
  ASSERT_NE(ship, nullptr);
  auto* view = ship->GetComponent<NetworkView>();
  EXPECT_TRUE(view->isMine());
  // Named in the same breath, before the service has handed out the view id.
  view->RPC("sincMyName", RpcTarget::kAll, true, "Blackbeard");
  // A call to all runs on the sender at once, so the name is set here without a single step.
  EXPECT_EQ(ship->GetComponent<Hull>()->captain, "Blackbeard");

  ASSERT_TRUE(t.peers.StepUntil(
      [&] {
        // Waits for the name as well as the object, since the copy may exist before the call on it
        // has run.
        GameObject* a = t.peers.world(0).Find("Etruscan");
        GameObject* c = t.peers.world(2).Find("Etruscan");
        return a != nullptr && c != nullptr && !a->GetComponent<Hull>()->captain.empty() &&
               !c->GetComponent<Hull>()->captain.empty();
      },
      2));
  for (std::size_t i : {0, 2}) {
    GameObject* copy = t.peers.world(i).Find("Etruscan");
    auto* copy_view = copy->GetComponent<NetworkView>();
    EXPECT_EQ(copy->GetComponent<Hull>()->captain, "Blackbeard");
    EXPECT_EQ(copy_view->viewID(), view->viewID());
    // Created objects take ids from this value upward, which keeps them apart from the scripts
    // object's fixed scene view 1.
    EXPECT_GE(copy_view->viewID(), wire::kFirstCreatedViewId);
    EXPECT_FALSE(copy_view->isMine());
    EXPECT_EQ(copy_view->ownerId(), t.net(1).player().actor_id);
    EXPECT_EQ(copy->transform().position().y, -200);
  }
}

TEST(ObjectsPeerTest, TenCaptainsInOneRoomEachSeeEveryShipNamed) {
  PeerTest t;
  for (int i = 0; i < 10; ++i) {
    MemoryPeers::PeerOptions o;
    // Uplinks grow slower by peer, from 0.02 s for peer 0 to 0.11 s for peer 9, so the peers'
    // messages take different times to arrive.
    o.up = {0.02 + 0.01 * i, 0.01, 0.05, 0.2};
    o.down = {0.03, 0.01, 0.05, 0.2};
    t.Add(o);
  }
  for (std::size_t i = 0; i < 10; ++i) {
    ASSERT_TRUE(t.Enter(i));
    GameObject* ship =
        t.net(i).Instantiate("Etruscan", Vec3{0, -100.0f * (i + 1), 0}, Quat::Identity(), 0);
    // The ship is named before its view id can have come, as nothing is stepped between the two
    // calls.
    ship->GetComponent<NetworkView>()->RPC("sincMyName", RpcTarget::kAll, true,
                                           "captain " + std::to_string(i));
  }
  ASSERT_TRUE(t.peers.StepUntil(
      [&] {
        for (std::size_t i = 0; i < 10; ++i) {
          // Object counts can be complete before the last names have arrived, hence the extra half
          // second after this wait.
          if (t.net(i).networkObjects().size() != 10) return false;
        }
        return true;
      },
      5));
  t.peers.StepSeconds(0.5);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(t.net(i).playerList().size(), 10u);
    std::vector<std::string> names;
    for (GameObject* ship : t.net(i).networkObjects()) {
      names.push_back(ship->GetComponent<Hull>()->captain);
    }
    // Ships joined before a peer came were named before it came: it knows their views only.
    for (std::size_t j = i; j < 10; ++j) {
      EXPECT_EQ(names[j], "captain " + std::to_string(j)) << "peer " << i;
    }
  }
}

TEST(ObjectsPeerTest, ALateJoinerReceivesEveryObjectThatStillExistsInCreationOrder) {
  PeerTest t;
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  RoomClient& master = t.net(0);
  master.Instantiate("Etruscan", Vec3{1, 0, 0}, Quat::Identity(), 0);
  GameObject* sunk = master.InstantiateRoomObject("AI_nina", Vec3{2, 0, 0}, Quat::Identity(), 0);
  master.InstantiateRoomObject("nina", Vec3{3, 0, 0}, Quat::Identity(), 0);
  t.peers.StepSeconds(0.3);
  // Removed before peer 1 joins, so the service must leave it out of what it sends to the
  // newcomer.
  EXPECT_TRUE(master.Destroy(sunk));
  t.peers.StepSeconds(0.3);

  ASSERT_TRUE(t.Enter(1));
  t.peers.StepSeconds(0.1);
  std::vector<std::string> expected = Names(t.peers.world(0), master);
  // Fixes the count first, so that two empty lists cannot pass as equal. The Etruscan and the nina
  // remain.
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(Names(t.peers.world(1), t.net(1)), expected);
  EXPECT_EQ(t.peers.world(1).Find("AI_nina"), nullptr);
  EXPECT_EQ(t.peers.world(1).Find("nina")->transform().position().x, 3);
}

TEST(ObjectsPeerTest, ALeavingPlayersObjectsVanishWhileRoomObjectsStayWithTheNewMaster) {
  PeerTest t;
  for (int i = 0; i < 3; ++i) t.Add();
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(t.Enter(i));
  t.net(0).Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0);
  t.net(0).InstantiateRoomObject("AI_nina", Vec3{}, Quat::Identity(), 0);
  t.net(1).Instantiate("nina", Vec3{}, Quat::Identity(), 0);
  t.peers.StepSeconds(0.3);
  for (std::size_t i = 0; i < 3; ++i) ASSERT_EQ(t.net(i).networkObjects().size(), 3u) << i;
  // Peer 0 is the master here, so the room's ship is not peer 1's yet; the same check turns true
  // after the master is gone.
  EXPECT_FALSE(t.peers.world(1).Find("AI_nina")->GetComponent<NetworkView>()->isMine());

  // The remaining peers keep their indices, so 1 and 2 still name the same Worlds below.
  t.peers.RemovePeer(0);  // the master's app is killed
  t.peers.StepSeconds(0.3);
  for (std::size_t i : {1, 2}) {
    World& w = t.peers.world(i);
    EXPECT_EQ(w.Find("Etruscan"), nullptr) << i;
    ASSERT_NE(w.Find("AI_nina"), nullptr) << i;
    EXPECT_NE(w.Find("nina"), nullptr) << i;
  }
  // The room's ship now answers to the new master.
  EXPECT_TRUE(t.net(1).isMasterClient());
  EXPECT_TRUE(t.peers.world(1).Find("AI_nina")->GetComponent<NetworkView>()->isMine());
  EXPECT_FALSE(t.peers.world(2).Find("AI_nina")->GetComponent<NetworkView>()->isMine());
  // Peer 1 did not create this ship; it may remove it only because it is now the master.
  EXPECT_TRUE(t.net(1).Destroy(t.peers.world(1).Find("AI_nina")));
  t.peers.StepSeconds(0.3);
  EXPECT_EQ(t.peers.world(2).Find("AI_nina"), nullptr);
}

TEST(ObjectsPeerTest, OnlyTheOwnerOrTheMasterRemovesAnObject) {
  PeerTest t;
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  t.net(0).Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0);
  // Only the master may create room objects; for another peer the call returns null and makes
  // nothing.
  EXPECT_EQ(t.net(1).InstantiateRoomObject("AI_nina", Vec3{}, Quat::Identity(), 0), nullptr);
  t.peers.StepSeconds(0.3);
  // Peer 1 is neither the owner nor the master. The refusal is returned at once, and the later
  // checks confirm that no removal reached either World.
  EXPECT_FALSE(t.net(1).Destroy(t.peers.world(1).Find("Etruscan")));
  t.peers.StepSeconds(0.3);
  EXPECT_NE(t.peers.world(0).Find("Etruscan"), nullptr);
  EXPECT_NE(t.peers.world(1).Find("Etruscan"), nullptr);
}

TEST(ObjectsPeerTest, AnObjectRemovedBeforeItsIdsCameIsRemovedEverywhere) {
  PeerTest t;
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  GameObject* ship = t.net(0).Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0);
  // No step has run since the creation, so the service has not yet given the ship its ids. The
  // removal must still follow the creation to peer 1 and leave nothing behind there.
  EXPECT_TRUE(t.net(0).Destroy(ship));
  t.peers.StepSeconds(0.5);
  EXPECT_EQ(t.peers.world(0).Find("Etruscan"), nullptr);
  EXPECT_EQ(t.peers.world(1).Find("Etruscan"), nullptr);
  EXPECT_TRUE(t.net(1).networkObjects().empty());
}

TEST(ObjectsPeerTest, ACallForAViewThatIsGoneHasNoEffect) {
  PeerTest t;
  t.Add();
  t.Add();
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  GameObject* ship = t.net(0).Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0);
  t.peers.StepSeconds(0.3);
  auto* view = ship->GetComponent<NetworkView>();
  view->RPC("seq", RpcTarget::kOthers, true, 1);
  t.net(0).Destroy(ship);
  t.peers.StepSeconds(0.3);
  EXPECT_EQ(t.peers.world(1).Find("Etruscan"), nullptr);
  EXPECT_EQ(t.peers.world(1).log().Count(LogLevel::kError), 0u);
}

}  // namespace
}  // namespace bs::net::peertest
