/*
 * Plays whole battles between simulated peers joined by links of differing delay, and checks that
 * each ends up with the same ships and statistics. Orders and shots are given on the peer that
 * spawned the ship, then simulated time is stepped so the messages can travel, and ExpectAgreement
 * or direct checks compare the copies. The scripted fight runs once per link set; the other tests
 * cover a late joiner, a ramming and a wreck on the rocks.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/weapons/ball_hits.h"
#include "game/weapons/gun.h"
#include "net/network_view.h"
#include "tests/peers/battle/battle_peers.h"

namespace bs::battletest {
namespace {

// The number of links is also the number of peers in the battle.
struct LinkCase {
  const char* name;
  std::vector<net::MemoryPeers::PeerOptions> links;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

// Gives the first gun of the type, or null when the ship has none; the fight below uses the result
// unchecked, so it must ask only for guns the ship carries.
Gun* GroupOf(ShipController& ship, Gun::GunType type) {
  for (Gun* gun : ship.gameObject().GetComponentsInChildren<Gun>(true)) {
    if (gun->ThisGun == type) return gun;
  }
  return nullptr;
}

class BattleAgreement : public testing::TestWithParam<LinkCase> {};

// Spawns, heading changes, a deck-gun hit, broadsides, a sinking and a respawn: every peer ends
// with the same battle.
TEST_P(BattleAgreement, EveryPeerSeesTheSameShipsAfterAScriptedFight) {
  BattlePeers battle(GetParam().links);
  ASSERT_TRUE(battle.EnterAll());
  // With two links this is peer 1, with three it is peer 2, which leaves peer 1 as a pure onlooker
  // without a ship.
  const std::size_t last = battle.size() - 1;
  const auto p0 = battle.SpawnPlayer(0, "Etruscan", {-40, 0, -60}, 0);
  const auto p1 = battle.SpawnPlayer(last, "nina", {40, 0, -60}, 0);
  const auto ai = battle.SpawnAi("AI_greek_scout", {0, 0, 60}, 180);
  battle.Stats(0, p0)->SetMyName("OLGA");
  battle.Stats(last, p1)->SetMyName("PETAR");
  battle.Stats(0, ai)->SetMyName("AI 1");
  const std::vector<std::int32_t> ships = {p0, p1, ai};
  battle.StepSeconds(1.0);
  battle.ExpectAgreement(ships, "after the spawns");

  // Each order goes to the peer that spawned the ship: p0 and the AI ship on peer 0, p1 on the
  // last one.
  battle.Ship(0, p0)->StartShipRotation({-60, 0, 300});
  battle.Ship(last, p1)->StartShipRotation({20, 0, 300});
  battle.Ship(0, ai)->StartShipRotation({-20, 0, -300});
  battle.StepSeconds(3.0);
  battle.ExpectAgreement(ships, "after the turns");

  // The deck gun aims where the target will be when the ball comes down.
  ShipController& target = *battle.Ship(0, p1);
  // Two seconds of sailing are added to the present position: at speed 10 the aim is 20 units
  // ahead of the bow.
  const Vec3 lead =
      target.transform().position() + target.transform().forward() * (target.Speed() * 2.0f);
  GroupOf(*battle.Ship(0, p0), Gun::GunType::LongRangeGun)->ShootLongRange(lead, false);
  GroupOf(*battle.Ship(last, p1), Gun::GunType::LeftGuns)->ShootShortRange();
  GroupOf(*battle.Ship(last, p1), Gun::GunType::RightGuns)->ShootShortRange();
  battle.StepSeconds(3.0);
  EXPECT_LT(battle.Ship(0, p1)->CurentHealth(), battle.Ship(0, p1)->Health());
  EXPECT_GT(battle.Stats(0, p0)->Points(), 0);
  battle.ExpectAgreement(ships, "after the shots");

  // The killing blow on the AI ship, judged where the shooter is controlled.
  ShipController& doomed = *battle.Ship(0, ai);
  // Damage equal to the health left sinks the ship in one blow, whatever the earlier shots have
  // done to it.
  ball_hits::ScoreHit(battle.world(0), *battle.Ship(0, p0)->View(), doomed, doomed.CurentHealth(),
                      doomed.DamageReward() / 2, true, doomed.transform().position());
  battle.StepSeconds(1.0);
  for (std::size_t p = 0; p < battle.size(); ++p) {
    EXPECT_FALSE(battle.Ship(p, ai)->gameObject().activeSelf()) << p;
    EXPECT_EQ(battle.Stats(p, ai)->Deaths(), 1) << p;
    EXPECT_EQ(battle.Stats(p, p0)->Kills(), 1) << p;
  }
  battle.ExpectAgreement(ships, "after the sinking");

  // The master brings the AI ship back 5 s after it sank.
  battle.StepSeconds(3.8);
  // 1.0 + 3.8 = 4.8 s after the sinking, just before the 5 s are up.
  for (std::size_t p = 0; p < battle.size(); ++p) {
    EXPECT_FALSE(battle.Ship(p, ai)->gameObject().activeSelf()) << p;
  }
  battle.StepSeconds(0.4);
  // Now 5.2 s. Only peer 0 is checked, since the news may still be on its way over the slower
  // links.
  EXPECT_TRUE(battle.Ship(0, ai)->gameObject().activeSelf());
  battle.StepSeconds(0.8);
  // At 6.0 s the respawn has had time to reach even the slowest link, so all peers are checked,
  // and for full health too.
  for (std::size_t p = 0; p < battle.size(); ++p) {
    EXPECT_TRUE(battle.Ship(p, ai)->gameObject().activeSelf()) << p;
    EXPECT_EQ(battle.Ship(p, ai)->CurentHealth(), battle.Ship(p, ai)->Health()) << p;
  }
  battle.ExpectAgreement(ships, "after the respawn");
}

// The first number of a Link is its delay in seconds, the second its jitter. The lambda turns each
// case's name into the test's suffix, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Links, BattleAgreement,
                         testing::Values(LinkCase{"TwoPeersNoLatency", {Link(0), Link(0)}},
                                         LinkCase{"TwoPeers50ms", {Link(0.05), Link(0.05)}},
                                         LinkCase{"ThreePeers200msWithJitter",
                                                  {Link(0.02), Link(0.2, 0.04), Link(0.05)}},
                                         LinkCase{"ThreePeersMixed",
                                                  {Link(0), Link(0.05), Link(0.2)}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BattlePeers, ALateJoinerLearnsEveryShipAndItsStatisticsFromTheJoinMessages) {
  BattlePeers battle({Link(0.05), Link(0.05), Link(0.1)});
  // Peer 2 stays outside for now, so it misses all that happens up to EnterRoom.
  ASSERT_TRUE(battle.EnterFirst(2));
  const auto p0 = battle.SpawnPlayer(0, "empress", {-40, 0, -60}, 0);
  const auto p1 = battle.SpawnPlayer(1, "greek_scout", {40, 0, -60}, 0);
  const auto ai = battle.SpawnAi("AI_nina", {0, 0, 60}, 180);
  battle.Stats(0, p0)->SetMyName("OLGA");
  battle.Stats(1, p1)->SetMyName("PETAR");
  battle.Stats(0, ai)->SetMyName("AI 1");
  // Gives the joiner something other than zero to learn.
  battle.Stats(1, p1)->AddPoints(9);
  ShipController& doomed = *battle.Ship(0, ai);
  ball_hits::ScoreHit(battle.world(0), *battle.Ship(0, p0)->View(), doomed, doomed.CurentHealth(),
                      doomed.DamageReward() / 2, true, doomed.transform().position());
  battle.StepSeconds(6.0);  // the AI ship is back
  // Leaves the ship in the middle of a turn when the third peer enters.
  battle.Ship(1, p1)->StartShipRotation({100, 0, 100});
  battle.StepSeconds(0.5);

  ASSERT_TRUE(battle.EnterRoom(2));
  // What the battle controllers do when a player joins: every peer tells of its own ship, the
  // master also of the AI ships.
  const std::int32_t joiner = battle.net(2).player().actor_id;
  for (std::size_t p = 0; p < 2; ++p) {
    const net::NetPlayer player = battle.net(p).FindPlayer(joiner).value();
    std::vector<std::int32_t> told = {p == 0 ? p0 : p1};
    if (p == 0) told.push_back(ai);
    for (std::int32_t id : told) {
      battle.Stats(p, id)->sendMyStats(player);
      // Statistics are sent for every ship, but the ship's own state only if it is afloat.
      if (battle.Ship(p, id)->gameObject().activeSelf())
        battle.Ship(p, id)->SendMyShipStats(player);
    }
  }
  battle.StepSeconds(1.0);
  battle.ExpectAgreement({p0, p1, ai}, "after the join");
  // The sinking happened before peer 2 came in, so it can know of these counts only from what it
  // was sent.
  EXPECT_EQ(battle.Stats(2, ai)->Deaths(), 1);
  EXPECT_EQ(battle.Stats(2, p0)->Kills(), 1);
  EXPECT_EQ(battle.Stats(2, p1)->Name(), "PETAR");
  // From now on the joiner counts kills and deaths itself.
  ShipController& scout = *battle.Ship(1, p1);
  // Run in the world of peer 1, which controls the scout that scores. The 1000 damage is meant to
  // sink the ship outright.
  ball_hits::ScoreHit(battle.world(1), *scout.View(), *battle.Ship(1, p0), 1000, 5, false,
                      scout.transform().position());
  battle.StepSeconds(1.0);
  EXPECT_EQ(battle.Stats(2, p1)->Kills(), 1);
  EXPECT_EQ(battle.Stats(2, p0)->Deaths(), 1);
  battle.ExpectAgreement({p0, p1, ai}, "after the joiner saw a sinking");
}

TEST(BattlePeers, RammingShipsAreExchangedOnceAndBothPeersCountTheSame) {
  BattlePeers battle({Link(0.05), Link(0.05)});
  ASSERT_TRUE(battle.EnterAll());
  // The ships start 60 units apart on the x axis, with yaws of 90 and 270 turning their bows
  // toward each other.
  const auto a = battle.SpawnPlayer(0, "Etruscan", {-30, 0, 0}, 90);
  const auto b = battle.SpawnPlayer(1, "Etruscan", {30, 0, 0}, 270);
  battle.Stats(0, a)->SetMyName("A");
  battle.Stats(1, b)->SetMyName("B");
  battle.StepSeconds(6.0);
  for (std::size_t p = 0; p < 2; ++p) {
    // Exactly 1 on both peers: each of them sees the collision, and counting it twice would show
    // here as 2.
    EXPECT_EQ(battle.Stats(p, a)->Kills(), 1) << p;
    EXPECT_EQ(battle.Stats(p, b)->Kills(), 1) << p;
    EXPECT_EQ(battle.Stats(p, a)->Deaths(), 1) << p;
    EXPECT_EQ(battle.Stats(p, b)->Deaths(), 1) << p;
  }
  // 15 s have passed since the spawns, enough for a ramming in the first few seconds plus the 10 s
  // wait.
  battle.StepSeconds(9.0);  // both respawned by their own peers 10 s after the ramming
  battle.ExpectAgreement({a, b}, "after the respawns");
  for (std::size_t p = 0; p < 2; ++p) {
    EXPECT_TRUE(battle.Ship(p, a)->gameObject().activeSelf()) << p;
    EXPECT_TRUE(battle.Ship(p, b)->gameObject().activeSelf()) << p;
  }
}

TEST(BattlePeers, AShipOnTheRocksSinksOnEveryPeerWithNoKill) {
  BattlePeers battle({Link(0.05), Link(0.2)});
  ASSERT_TRUE(battle.EnterAll());
  // Rock 1 stands at (60, 0, 90).
  const auto ship = battle.SpawnPlayer(1, "greek_scout", {60, 0, 50}, 0);
  const auto other = battle.SpawnPlayer(0, "Etruscan", {-40, 0, -40}, 0);
  // Long enough to hit the rock, yet shorter than a player's 10 s respawn wait, so the ship is
  // still down when checked.
  battle.StepSeconds(8.0);
  for (std::size_t p = 0; p < 2; ++p) {
    EXPECT_FALSE(battle.Ship(p, ship)->gameObject().activeSelf()) << p;
    EXPECT_EQ(battle.Stats(p, ship)->Deaths(), 1) << p;
    // The other ship must get no credit, on either peer.
    EXPECT_EQ(battle.Stats(p, other)->Kills(), 0) << p;
  }
}

}  // namespace
}  // namespace bs::battletest
