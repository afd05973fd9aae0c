/*
 * Sails an AI ship with a captain in a room of two or three simulated peers, and checks that one
 * peer decides for it while the others copy. StartFight gives the tests their common scene: a
 * greek_scout for each peer and one AI ship between them. Look takes a snapshot of one peer's
 * view, and two snapshots around a stretch of simulated time show whether the captain acted. Two
 * running routines mark a captain at work, none an idle one.
 */
#include <gtest/gtest.h>

#include "content/ships/ship_builder.h"
#include "content/ships/ship_designs.h"
#include "game/ai/ai.h"
#include "game/ai/ai_crew.h"
#include "tests/peers/battle/battle_peers.h"

namespace bs::battletest {
namespace {

constexpr const char* kAiShip = "AI_Etruscan";

// Every peer's AI ship template carries its captain, as the battle's AI ships do.
void CaptainedAiShips(BattlePeers& battle) {
  for (std::size_t p = 0; p < battle.size(); ++p) {
    // Each peer has its own world and prefab registry, so the template is registered in every one,
    // and before SpawnAi asks for it.
    battle.world(p).prefabs().Register(kAiShip, [](World& w) {
      GameObject* ship = BuildShip(w, *FindShipDesign("Etruscan"), true);
      AddAiCaptain(*ship);
      return ship;
    });
  }
}

AI& Captain(BattlePeers& battle, std::size_t peer, std::int32_t id) {
  return *battle.Ship(peer, id)->GetComponent<AI>();
}

struct Fight {
  std::int32_t ai = 0;
  std::vector<std::int32_t> players;
};

Fight StartFight(BattlePeers& battle) {
  CaptainedAiShips(battle);
  Fight fight;
  // EXPECT and not ASSERT, because a googletest ASSERT can only be used in a function returning
  // void.
  EXPECT_TRUE(battle.EnterAll());
  // Three places, so a battle here can have at most three peers.
  const Vec3 places[] = {{-30, 0, 100}, {40, 0, -50}, {-90, 0, -40}};
  for (std::size_t p = 0; p < battle.size(); ++p) {
    fight.players.push_back(battle.SpawnPlayer(p, "greek_scout", places[p], 0));
  }
  fight.ai = battle.SpawnAi(kAiShip, {0, 0, 20}, 90);
  return fight;
}

// Everything a captain decides shows on a ship: its heading point and the damage its shots do.
struct Seen {
  Vec3 heading;
  int health_lost = 0;
};

Seen Look(BattlePeers& battle, std::size_t peer, const Fight& fight) {
  Seen seen;
  seen.heading = battle.Ship(peer, fight.ai)->shipDirection;
  for (std::int32_t id : fight.players) {
    ShipController* ship = battle.Ship(peer, id);
    // Summed over the players' ships: one at 70 of 100 and one untouched give 30.
    seen.health_lost += ship->Health() - ship->CurentHealth();
  }
  return seen;
}

// Compares just two peers, which lets it be used after another has left. A failed ASSERT leaves
// this function only, not the calling test.
void ExpectSame(BattlePeers& battle, std::size_t a, std::size_t b, const Fight& fight) {
  std::vector<std::int32_t> ships = fight.players;
  ships.push_back(fight.ai);
  for (std::int32_t id : ships) {
    ShipController* x = battle.Ship(a, id);
    ShipController* y = battle.Ship(b, id);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->gameObject().activeSelf(), y->gameObject().activeSelf()) << id;
    // Position and rotation count only while the ship is afloat. They get a small tolerance
    // because a copy follows messages, whereas health must match exactly.
    if (x->gameObject().activeSelf()) {
      EXPECT_LT(Vec3::Distance(x->transform().position(), y->transform().position()), 0.5f) << id;
      EXPECT_LT(Quat::Angle(x->transform().rotation(), y->transform().rotation()), 1.0f) << id;
    }
    EXPECT_EQ(x->CurentHealth(), y->CurentHealth()) << id;
  }
}

TEST(CaptainPeers, AnAiShipDrivenByTheMasterIsSeenAlikeOnEveryPeer) {
  BattlePeers battle({Link(0.04), Link(0.09, 0.01)});
  const Fight fight = StartFight(battle);
  const Seen before = Look(battle, 0, fight);
  battle.StepSeconds(30.0);
  // The captain steered and hit on the master...
  const Seen after = Look(battle, 0, fight);
  EXPECT_NE(after.heading, before.heading);
  // Points are added because a ship that sank and came back has full health again, which would
  // hide the hits.
  EXPECT_GT(after.health_lost + battle.Stats(0, fight.ai)->Points(), 0);
  EXPECT_EQ(Captain(battle, 0, fight.ai).runningRoutines(), 2u);
  // ...and only there: the other peer's captain stays idle and its copy follows the messages.
  EXPECT_EQ(Captain(battle, 1, fight.ai).runningRoutines(), 0u);
  // Time for the last messages to arrive before the peers are compared.
  battle.StepSeconds(1.5);
  battle.ExpectAgreement({fight.ai, fight.players[0], fight.players[1]}, "after 30 s");
}

TEST(CaptainPeers, ANonMasterStartingTheCaptainOnlyStopsIt) {
  BattlePeers battle({Link(0.04), Link(0.04)});
  const Fight fight = StartFight(battle);
  AI& copy = Captain(battle, 1, fight.ai);
  // Called on the peer that is not master, where it must leave no routine running.
  copy.StartAi();
  EXPECT_EQ(copy.runningRoutines(), 0u);
  const Vec3 heading = battle.Ship(1, fight.ai)->shipDirection;
  // The master's orders still arrive; none starts on the copy.
  battle.StepSeconds(12.0);
  EXPECT_EQ(copy.runningRoutines(), 0u);
  EXPECT_EQ(battle.Ship(1, fight.ai)->shipDirection, battle.Ship(0, fight.ai)->shipDirection);
  // Without this check the equality above would also hold if no order had been given at all.
  EXPECT_NE(battle.Ship(1, fight.ai)->shipDirection, heading);
}

TEST(CaptainPeers, WhenTheMasterLeavesTheNextMasterTakesOverTheCaptain) {
  BattlePeers battle({Link(0.04), Link(0.06), Link(0.08)});
  const Fight fight = StartFight(battle);
  battle.StepSeconds(10.0);
  battle.peers.RemovePeer(0);
  ASSERT_TRUE(battle.StepUntil(
      [&] { return battle.net(1).isMasterClient() || battle.net(2).isMasterClient(); }, 10));
  const std::size_t master = battle.net(1).isMasterClient() ? 1 : 2;
  // Peer 0 is gone, so the two left are 1 and 2: master 1 gives 3 - 1 = 2, master 2 gives 1.
  const std::size_t other = 3 - master;
  ASSERT_NE(battle.Ship(master, fight.ai), nullptr) << "a room's ship stays with the room";
  EXPECT_EQ(Captain(battle, master, fight.ai).runningRoutines(), 2u);
  EXPECT_EQ(Captain(battle, other, fight.ai).runningRoutines(), 0u);

  // The ship keeps fighting: new orders and new hits, alike on both remaining peers.
  const Fight left{fight.ai, {fight.players[1], fight.players[2]}};
  // Taken after the handover, and without the departed player's ship, so any change from here on
  // is the new master's doing.
  const Seen before = Look(battle, master, left);
  const int points = battle.Stats(master, fight.ai)->Points();
  battle.StepSeconds(30.0);
  const Seen after = Look(battle, master, left);
  EXPECT_NE(after.heading, before.heading);
  EXPECT_GT(battle.Stats(master, fight.ai)->Points(), points);
  battle.StepSeconds(1.5);
  ExpectSame(battle, master, other, left);
}

}  // namespace
}  // namespace bs::battletest
