/*
 * Plays whole battle scenes on several peers and checks that what the master sets out looks the
 * same to those who join later, how captains are named, what score an AI ship starts with, and
 * what happens when the app is paused. Enter loads the scene and steps until the peer is in a room
 * with its ship afloat. Ships are then compared across peers by view id, which names the same ship
 * in every World.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/camera.h"
#include "engine/ui/text.h"
#include "tests/peers/online/battle_room_peers.h"

namespace bs::onlinetest {
namespace {

TEST(BattleRoomPeers, TheFirstCaptainMakesTheRoomAndLaterOnesSeeItsAiShipsAlike) {
  BattleRoom room;
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  EXPECT_TRUE(room.net(0).isMasterClient());
  EXPECT_EQ(room.net(0).roomMaxPlayers(), BattleController::kRoomPlayers);
  const std::vector<std::int32_t> ai = room.AiShips(0);
  EXPECT_GE(ai.size(), 4u);
  EXPECT_LE(ai.size(), 8u);
  EXPECT_FALSE(room.map(0).SpawnPlaces.empty());
  EXPECT_GT(room.map(0).MapTimeLeft.count(), 0);

  // These peers are added only after the first has its room and AI ships, so they must learn the
  // existing state instead of taking part in making it.
  room.Add();
  room.Add();
  ASSERT_TRUE(room.Enter(1));
  ASSERT_TRUE(room.Enter(2));
  room.StepSeconds(1.0);
  for (std::size_t p = 1; p < 3; ++p) {
    EXPECT_FALSE(room.net(p).isMasterClient());
    // The joiner's map and match time came from the master.
    EXPECT_FALSE(room.map(p).SpawnPlaces.empty()) << p;
    // One second of difference is allowed, since the time is compared in seconds and news from the
    // master takes time to travel.
    EXPECT_NEAR(room.map(p).GetMapTimeInSeconds(), room.map(0).GetMapTimeInSeconds(), 1) << p;
    for (std::int32_t id : room.AiShips(0)) {
      ShipGameStats* theirs = room.Stats(p, id);
      ShipGameStats* ours = room.Stats(0, id);
      ASSERT_NE(theirs, nullptr) << "peer " << p << " ship " << id;
      EXPECT_FALSE(ours->Name().empty());
      EXPECT_EQ(theirs->Name(), ours->Name());
      EXPECT_EQ(theirs->Points(), ours->Points());
      EXPECT_EQ(theirs->Kills(), ours->Kills());
      EXPECT_EQ(theirs->Deaths(), ours->Deaths());
      EXPECT_EQ(room.Ship(p, id)->Health(), room.Ship(0, id)->Health());
    }
    // Every captain's own ship, with its name, on every peer.
    for (std::size_t q = 0; q < 3; ++q) {
      ShipGameStats* seen = room.Stats(p, room.MyShipId(q));
      ASSERT_NE(seen, nullptr);
      EXPECT_EQ(seen->Name(), room.data(q).MY_SHIP_NAME);
    }
  }
}

TEST(BattleRoomPeers, AGuestSailsUnderAGuestNameThatEveryPeerSees) {
  BattleRoom room;
  room.Add(Link(0.03), "Captain Anna");
  room.Add(Link(0.03), "vAvAd786");
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.Enter(1));
  room.StepSeconds(0.5);
  EXPECT_EQ(room.data(0).MY_SHIP_NAME, "Captain Anna");
  // The stored name of this peer is not used as it stands; the battle replaces it.
  const std::string guest = room.data(1).MY_SHIP_NAME;
  ASSERT_EQ(guest.size(), 12u);
  EXPECT_EQ(guest.substr(0, 6), "GUEST_");
  EXPECT_EQ(guest.find_first_not_of("0123456789", 6), std::string::npos);
  // Six letters and signs plus six digits make the 12 characters; the lower bound rules out a
  // leading zero, leaving 100000 to 999999.
  EXPECT_GE(std::stoi(guest.substr(6)), 100000);
  EXPECT_EQ(room.world(1).Find("MyName")->GetComponent<Text>()->text(), guest);
  EXPECT_EQ(room.Stats(0, room.MyShipId(1))->Name(), guest);
}

TEST(BattleRoomPeers, WithFiveWholeMinutesLeftTheThirdAiShipHasTwoOrThreeKills) {
  // 330 s: 5 whole minutes, e = (10 - 5) / 2 = 2.5, to the even 2.
  BattleRoom room(330);
  // Enter may take up to 30 s, and 330 - 30 still leaves 300 s, five whole minutes.
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  const std::vector<std::int32_t> ai = room.AiShips(0);
  ASSERT_GE(ai.size(), 3u);
  ShipGameStats* first = room.Stats(0, ai[0]);
  EXPECT_EQ(first->Kills(), 2);
  ShipGameStats* third = room.Stats(0, ai[2]);
  EXPECT_GE(third->Kills(), 2);
  EXPECT_LE(third->Kills(), 3);
  EXPECT_GE(third->Deaths(), 2);
  EXPECT_LE(third->Deaths(), 4);
  // 50 points for each kill plus 0 to 45 in steps of 5: two kills give 100 to 145, three give 150
  // to 195.
  EXPECT_GE(third->Points(), third->Kills() * 50);
  EXPECT_LE(third->Points(), third->Kills() * 50 + 45);
  EXPECT_EQ(third->Points() % 5, 0);
}

TEST(BattleRoomPeers, SendingTheAppToTheBackgroundLeavesTheBattleAndKeepsTheCamera) {
  BattleRoom room;
  room.Add();
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.Enter(1));
  Camera* camera = Camera::Main(room.world(1));
  // Hung under the ship, the camera would be destroyed along with it unless it is detached first.
  camera->transform().SetParent(&room.data(1).MY_SHIP->transform());
  room.world(1).ApplicationPause(true);
  room.StepSeconds(0.5);
  EXPECT_FALSE(room.net(1).connected());
  EXPECT_EQ(camera->transform().parent(), nullptr) << "the camera outlives the ship";
  EXPECT_EQ(room.controller(1).NetMsg->text(), "DISCONNECTED");
  // The peer left behind sees the departure too and is alone in its player list.
  EXPECT_EQ(room.net(0).playerList().size(), 1u);
}

}  // namespace
}  // namespace bs::onlinetest
