/*
 * Sends heading orders between simulated peers and measures, in shared network time, when each
 * copy of the ship takes the new heading. The first test covers orders that arrive within one
 * second, where the wait absorbs the transit. The second covers an order that arrives later than
 * that, where the receiver must catch up on the lost sailing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/peers/battle/battle_peers.h"

namespace bs::battletest {
namespace {

TEST(HeadingTiming, EveryPeerTurnsTheShipOneSecondAfterSendingInNetworkTime) {
  BattlePeers battle({Link(0.0), Link(0.05), Link(0.2, 0.03)});
  ASSERT_TRUE(battle.EnterAll());
  const auto id = battle.SpawnPlayer(1, "dying_gull", {0, 0, -50}, 0);
  battle.StepSeconds(1.0);
  const Vec3 heading{150, 0, 100};
  const double sent_at = battle.net(1).time();
  battle.Ship(1, id)->StartShipRotation(heading);
  std::vector<double> taken(battle.size(), -1);
  ASSERT_TRUE(battle.StepUntil(
      [&] {
        bool all = true;
        for (std::size_t p = 0; p < battle.size(); ++p) {
          // Latches the first frame on which each peer shows the new heading. The -1 start value
          // marks a peer that has not turned yet.
          if (taken[p] < 0 && battle.Ship(p, id)->shipDirection.x == heading.x) {
            taken[p] = battle.net(p).time();
          }
          all = all && taken[p] >= 0;
        }
        return all;
      },
      3.0));
  // Peer 2 gets the order after about 0.05 + 0.2 = 0.25 s, so it should wait only the remaining
  // 0.75 s.
  for (std::size_t p = 0; p < battle.size(); ++p) {
    // Within a frame and the peers' clock agreement.
    EXPECT_NEAR(taken[p], sent_at + 1.0, 0.04) << p;
  }
  battle.StepSeconds(2.0);
  battle.ExpectAgreement({id}, "after the turn");
}

TEST(HeadingTiming, AnOrderOlderThanOneSecondIsCaughtUpInFullAndTakenOnTheNextFrame) {
  BattlePeers battle({Link(0.01), Link(1.3)});
  ASSERT_TRUE(battle.EnterAll());
  const auto id = battle.SpawnPlayer(0, "chinese_junk", {0, 0, -80}, 0);
  battle.StepSeconds(3.0);
  ShipController& sender = *battle.Ship(0, id);
  ShipController& late = *battle.Ship(1, id);
  const Vec3 sent_pos = sender.transform().position();
  const Vec3 forward = sender.transform().forward();
  const double sent_at = battle.net(0).time();
  // Cleared first, so that a negative value can only come from the order's arrival.
  late.delay = 0.0f;
  sender.StartShipRotation({-200, 0, 0});
  ASSERT_TRUE(battle.StepUntil([&] { return late.delay < 0.0f; }, 3.0));
  const double elapsed = battle.net(1).time() - sent_at;
  EXPECT_GT(elapsed, 1.0);
  // With 0.01 s up and 1.3 s down, elapsed is about 1.31 and delay about -0.31.
  EXPECT_NEAR(late.delay, 1.0 - elapsed, 0.05);
  // Snapped to the sent pose and sailed the whole transit on the old heading, straight on,
  // plus this frame's sailing.
  const Vec3 expected = sent_pos + forward * (late.Speed() * static_cast<float>(elapsed));
  EXPECT_LT(Vec3::Distance(late.transform().position(), expected), 0.4f);
  EXPECT_NE(late.shipDirection.x, -200.0f);
  battle.peers.Step(BattlePeers::kFrame);
  EXPECT_EQ(late.shipDirection.x, -200.0f);
}

}  // namespace
}  // namespace bs::battletest
