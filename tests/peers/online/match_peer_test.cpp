#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ai/ai.h"
#include "game/online/spawn_order.h"
#include "tests/peers/online/battle_room_peers.h"

namespace bs::onlinetest {
namespace {

bool Near(const Transform& a, const Transform& b) {
  return Vec3::Distance(a.position(), b.position()) < 0.5f;
}

// The map's spawn place nearest to the ship: where it was set out, as long as it has sailed
// only a little way since.
int NearestPlace(const BattleMap& map, const Transform& ship) {
  int nearest = -1;
  float best = 0.0f;
  for (std::size_t i = 0; i < map.SpawnPlaces.size(); ++i) {
    const float d = Vec3::Distance(map.SpawnPlaces[i]->transform().position(), ship.position());
    if (nearest < 0 || d < best) {
      nearest = static_cast<int>(i);
      best = d;
    }
  }
  return nearest;
}

TEST(MatchPeers, ACaptainJoiningANineShipRoomTakesTheSeatOfExactlyOneAiShip) {
  BattleRoom room;
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  // The master adds AI ships until the player and they are nine.
  ASSERT_TRUE(room.StepUntil([&] { return room.data(0).ALL_SHIPS.size() == 9; }, 200));
  const std::vector<std::int32_t> before = room.AiShips(0);
  ASSERT_EQ(before.size(), 8u);

  room.Add();
  ASSERT_TRUE(room.Enter(1));
  room.StepSeconds(1.0);
  const std::vector<std::int32_t> after = room.AiShips(0);
  ASSERT_EQ(after.size(), 7u);
  EXPECT_EQ(std::vector<std::int32_t>(before.begin() + 1, before.end()), after)
      << "the first AI ship of the registry leaves";
  EXPECT_EQ(room.AiShips(1), after);
  // Two players and seven AI ships: no more come.
  room.StepSeconds(30.0);
  EXPECT_EQ(room.AiShips(0).size(), 7u);
}

TEST(MatchPeers, WhenTheMasterLeavesAnotherPeerRunsTheAiCaptainsAndEndsTheMatch) {
  BattleRoom room(40, 10);
  for (int i = 0; i < 3; ++i) {
    room.Add();
    ASSERT_TRUE(room.Enter(i));
  }
  room.StepSeconds(2.0);
  const std::vector<std::int32_t> ai = room.AiShips(1);
  ASSERT_FALSE(ai.empty());
  room.peers.RemovePeer(0);
  ASSERT_TRUE(room.StepUntil([&] { return room.net(1).isMasterClient(); }, 5));
  room.StepSeconds(1.0);
  for (std::int32_t id : ai) {
    ShipController* ship = room.Ship(1, id);
    ASSERT_NE(ship, nullptr) << "room ships stay when their maker leaves";
    EXPECT_TRUE(ship->IsMine());
    EXPECT_GT(ship->GetComponent<AI>()->runningRoutines(), 0u) << id;
    EXPECT_EQ(room.Ship(2, id)->GetComponent<AI>()->runningRoutines(), 0u) << id;
  }
  // The new master ends the match when its time is up, on both peers.
  ASSERT_TRUE(room.StepUntil(
      [&] { return room.map(1).IsMapRestarting && room.map(2).IsMapRestarting; }, 45));
  EXPECT_FALSE(room.data(1).IS_CONNECTION_OK);
  EXPECT_FALSE(room.data(2).IS_CONNECTION_OK);
}

TEST(MatchPeers, TheNextMatchSetsPlayersOutByActorOrderAndAiShipsAfterThem) {
  BattleRoom room(20, 6);
  for (int i = 0; i < 3; ++i) {
    room.Add();
    ASSERT_TRUE(room.Enter(i));
  }
  ASSERT_TRUE(room.StepUntil(
      [&] {
        return room.map(0).IsMapRestarting && room.map(1).IsMapRestarting &&
               room.map(2).IsMapRestarting;
      },
      25));
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_GT(room.map(p).MapNextTimeLeft.count(), 0) << p;
  }
  // The last five seconds of the pause hide every ship.
  ASSERT_TRUE(room.StepUntil([&] { return !room.data(1).MY_SHIP->activeSelf(); }, 7));
  // The next match: every peer rebuilt its map and set its ship out at its place in the order.
  ASSERT_TRUE(room.StepUntil(
      [&] {
        return !room.map(0).IsMapRestarting && !room.map(1).IsMapRestarting &&
               !room.map(2).IsMapRestarting;
      },
      8));
  room.StepSeconds(0.5);
  for (std::size_t p = 0; p < 3; ++p) {
    BattleMap& map = room.map(p);
    EXPECT_GT(map.MapTimeLeft.count(), 0) << p;
    const int index = getMySpawnIndex(room.net(p).playerList(), room.net(p).player().actor_id);
    EXPECT_EQ(index, static_cast<int>(p));
    ShipController* mine = room.Ship(p, room.MyShipId(p));
    EXPECT_TRUE(mine->gameObject().activeSelf());
    EXPECT_EQ(room.Stats(p, room.MyShipId(p))->Points(), 0);
    for (std::size_t q = 0; q < 3; ++q) {
      // Every peer sees every captain's ship at the place of that captain's index.
      ShipController* seen = room.Ship(q, room.MyShipId(p));
      EXPECT_TRUE(Near(seen->transform(), map.SpawnPlaces[p]->transform()))
          << "peer " << q << " sees the ship of " << p;
    }
  }
  const std::vector<std::int32_t> ai = room.AiShips(0);
  for (std::size_t k = 0; k < ai.size(); ++k) {
    ShipController* ship = room.Ship(1, ai[k]);
    EXPECT_EQ(NearestPlace(room.map(1), ship->transform()), static_cast<int>(3 + k));
    EXPECT_EQ(room.Stats(1, ai[k])->Kills(), 0);
  }
  for (std::size_t p = 0; p < 3; ++p) EXPECT_TRUE(room.data(p).IS_CONNECTION_OK) << p;
}

TEST(MatchPeers, ACaptainWhoJoinsInThePauseSetsOutAtTheStartOfTheNextMatch) {
  BattleRoom room(15, 12);
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.StepUntil([&] { return room.map(0).IsMapRestarting; }, 20));
  room.StepSeconds(1.0);

  room.Add();
  room.world(1).scenes().LoadScene("BattleMap");
  ASSERT_TRUE(room.StepUntil([&] { return room.map(1).IsMapRestarting; }, 8));
  // The pause's seconds came first, then the end of the match: the joiner counts down too.
  EXPECT_NEAR(room.map(1).GetMapTimeInSeconds(), room.map(0).GetMapTimeInSeconds(), 1);
  EXPECT_GT(room.map(1).MapNextTimeLeft.count(), 0);
  room.StepSeconds(static_cast<double>(BattleController().SpawnTime) + 1.0);
  EXPECT_FALSE(room.MyShipAfloat(1)) << "no ship is set out in the pause";

  ASSERT_TRUE(room.StepUntil([&] { return room.MyShipAfloat(1); }, 15));
  room.StepSeconds(0.5);
  const int index = getMySpawnIndex(room.net(1).playerList(), room.net(1).player().actor_id);
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(Near(room.data(1).MY_SHIP->transform(), room.map(1).SpawnPlaces[1]->transform()));
}

}  // namespace
}  // namespace bs::onlinetest
