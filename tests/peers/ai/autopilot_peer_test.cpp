#include <gtest/gtest.h>

#include "game/ai/ai.h"
#include "game/ai/autopilot.h"
#include "tests/peers/battle/battle_peers.h"
#include "tests/support/recorded_ship_orders.h"

namespace bs::battletest {
namespace {

using Orders = testsupport::RecordedShipOrders;

std::size_t CaptainRoutines(BattlePeers& battle, std::size_t peer, std::int32_t id) {
  auto* captain = battle.Ship(peer, id)->GetComponent<AI>();
  return captain != nullptr ? captain->runningRoutines() : 0u;
}

// A client that is not the room's master runs its own ship on autopilot: its orders and shots
// reach the master as any player's do, the master runs no captain of its own on that ship, and
// the captain stays with its player when the master role moves.
TEST(AutopilotPeers, APlayersShipOnAutopilotIsSailedByItsOwnPeerWhoeverIsMaster) {
  BattlePeers battle({Link(0.04), Link(0.07, 0.01), Link(0.05)});
  ASSERT_TRUE(battle.EnterAll());
  AutopilotSetting::Of(battle.world(1)).on = true;
  const std::int32_t target = battle.SpawnPlayer(0, "greek_scout", {-30, 0, 60}, 90);
  const std::int32_t own = battle.SpawnPlayer(1, "Etruscan", {60, 0, -40}, 0);
  battle.SpawnPlayer(2, "nina", {-60, 0, -90}, 45);
  ASSERT_TRUE(battle.net(0).isMasterClient());
  EXPECT_EQ(CaptainRoutines(battle, 1, own), 2u);
  EXPECT_EQ(battle.Ship(0, own)->GetComponent<AI>(), nullptr);
  EXPECT_EQ(battle.Ship(1, target)->GetComponent<AI>(), nullptr);
  auto* seen = battle.Ship(0, own)->gameObject().AddComponent<Orders>();

  battle.StepSeconds(40.0);
  EXPECT_GT(seen->headings, 0);
  EXPECT_GT(seen->shots, 0);
  EXPECT_GT(battle.Stats(0, own)->Points(), 0);
  battle.StepSeconds(1.5);
  battle.ExpectAgreement({own, target}, "after 40 s");

  battle.peers.RemovePeer(0);
  ASSERT_TRUE(battle.StepUntil(
      [&] { return battle.net(1).isMasterClient() || battle.net(2).isMasterClient(); }, 10));
  EXPECT_EQ(CaptainRoutines(battle, 1, own), 2u);
  EXPECT_EQ(battle.Ship(2, own)->GetComponent<AI>(), nullptr);
}

}  // namespace
}  // namespace bs::battletest
