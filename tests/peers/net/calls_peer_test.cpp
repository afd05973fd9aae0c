#include <gtest/gtest.h>

#include <cmath>

#include "tests/peers/net/peer_support.h"

namespace bs::net::peertest {
namespace {

MemoryPeers::PeerOptions Latency(double one_way_s) {
  MemoryPeers::PeerOptions o;
  o.up.latency_s = one_way_s;
  o.down.latency_s = one_way_s;
  return o;
}

TEST(CallsPeerTest, ACallToAllRunsOnTheSenderAtOnceAndOnOthersWhenItArrives) {
  PeerTest t;
  t.Add(Latency(0.05));
  t.Add(Latency(0.05));
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));

  SceneView(t.peers.world(0)).RPC("mark", RpcTarget::kAll, true, 7);
  EXPECT_EQ(t.rec(0).marks, std::vector<int>{7});
  EXPECT_TRUE(t.rec(1).marks.empty());
  ASSERT_TRUE(t.peers.StepUntil([&] { return !t.rec(1).marks.empty(); }, 1));
  EXPECT_EQ(t.rec(1).marks, std::vector<int>{7});
  EXPECT_EQ(t.rec(1).mark_senders[0], t.net(0).player().actor_id);
  t.peers.StepSeconds(0.5);
  EXPECT_EQ(t.rec(0).marks, std::vector<int>{7});  // not run a second time on the sender
}

TEST(CallsPeerTest, ACallToAllViaServerRunsEverywhereInTheServersOrder) {
  PeerTest t;
  t.Add(Latency(0.08));  // far from the server
  t.Add(Latency(0.01));
  t.Add(Latency(0.04));
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(t.Enter(i));

  // The far peer sends first, the near one a moment later: the near one reaches the server
  // first, and every peer, both senders included, runs the two in that order.
  SceneView(t.peers.world(0)).RPC("mark", RpcTarget::kAllViaServer, true, 1);
  EXPECT_TRUE(t.rec(0).marks.empty());  // not even on the sender before the echo
  t.peers.Step(0.02f);
  SceneView(t.peers.world(1)).RPC("mark", RpcTarget::kAllViaServer, true, 2);
  ASSERT_TRUE(t.peers.StepUntil(
      [&] {
        return t.rec(0).marks.size() == 2 && t.rec(1).marks.size() == 2 &&
               t.rec(2).marks.size() == 2;
      },
      2));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(t.rec(i).marks, (std::vector<int>{2, 1})) << i;
}

TEST(CallsPeerTest, AllAndAllViaServerDifferOnTheSender) {
  PeerTest t;
  t.Add(Latency(0.05));
  t.Add(Latency(0.05));
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  NetworkView& view = SceneView(t.peers.world(0));
  view.RPC("mark", RpcTarget::kAllViaServer, true, 1);
  view.RPC("mark", RpcTarget::kAll, true, 2);
  t.peers.StepSeconds(0.5);
  // The sender ran "all" before the echo of "all via server"; the other peer got them as sent.
  EXPECT_EQ(t.rec(0).marks, (std::vector<int>{2, 1}));
  EXPECT_EQ(t.rec(1).marks, (std::vector<int>{1, 2}));
}

TEST(CallsPeerTest, ACallToOnePlayerReachesThatPlayerOnly) {
  PeerTest t;
  for (int i = 0; i < 3; ++i) t.Add();
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(t.Enter(i));
  SceneView(t.peers.world(0))
      .RPC("mark", t.net(0).FindPlayer(t.net(2).player().actor_id).value(), true, 5);
  SceneView(t.peers.world(0)).RPC("mark", RpcTarget::kOthers, false, 6);
  t.peers.StepSeconds(0.5);
  EXPECT_EQ(t.rec(0).marks, std::vector<int>{});
  EXPECT_EQ(t.rec(1).marks, std::vector<int>{6});
  EXPECT_EQ(t.rec(2).marks, (std::vector<int>{5, 6}));
}

TEST(CallsPeerTest, CallsFromOneSenderOnOneViewKeepTheirOrderDespiteJitterAndLoss) {
  PeerTest t;
  MemoryPeers::PeerOptions rough;
  rough.up = {0.05, 0.04, 0.3, 0.25};
  rough.down = {0.05, 0.04, 0.3, 0.25};
  t.Add(rough);
  t.Add(rough);
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  GameObject* ship = t.net(0).Instantiate("Etruscan", Vec3{}, Quat::Identity(), 0);
  auto* view = ship->GetComponent<NetworkView>();
  std::vector<int> sent;
  for (int i = 0; i < 60; ++i) {
    view->RPC("seq", i % 2 == 0 ? RpcTarget::kOthers : RpcTarget::kAll, true, i);
    sent.push_back(i);
    if (i % 3 == 0) t.peers.Step();
  }
  ASSERT_TRUE(t.peers.StepUntil([&] { return t.peers.world(1).Find("Etruscan") != nullptr; }, 3));
  Hull* copy = t.peers.world(1).Find("Etruscan")->GetComponent<Hull>();
  ASSERT_TRUE(t.peers.StepUntil([&] { return copy->sequence.size() == sent.size(); }, 10));
  EXPECT_EQ(copy->sequence, sent);
}

TEST(CallsPeerTest, NetworkTimeAgreesAcrossPeersWithinThePing) {
  PeerTest t;
  MemoryPeers::PeerOptions ahead = Latency(0.03);
  ahead.clock_offset_s = 1000;  // this device's clock is far off the server's
  MemoryPeers::PeerOptions behind = Latency(0.12);
  behind.clock_offset_s = -35.5;
  behind.up.latency_s = 0.06;  // and its links differ each way
  t.Add(ahead);
  t.Add(behind);
  ASSERT_TRUE(t.Enter(0));
  ASSERT_TRUE(t.Enter(1));
  t.peers.StepSeconds(3);

  double server = t.peers.service().Now();
  EXPECT_NEAR(t.net(0).time(), server, 0.06 / 2 + 0.02);
  EXPECT_NEAR(t.net(1).time(), server, 0.18 / 2 + 0.02);
  EXPECT_NEAR(t.net(0).GetPing(), 60, 20);
  EXPECT_NEAR(t.net(1).GetPing(), 180, 20);

  // A call carries its send time: the receiver sees the transit time through it.
  SceneView(t.peers.world(0)).RPC("mark", RpcTarget::kOthers, true, 1);
  double sent_at = t.net(0).time();
  ASSERT_TRUE(t.peers.StepUntil([&] { return !t.rec(1).marks.empty(); }, 1));
  EXPECT_NEAR(t.rec(1).mark_stamps[0], sent_at, 1e-6);
  double transit = t.net(1).time() - t.rec(1).mark_stamps[0];
  EXPECT_GT(transit, 0.1);
  EXPECT_LT(transit, 0.3);
}

}  // namespace
}  // namespace bs::net::peertest
