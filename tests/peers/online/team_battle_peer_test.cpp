/*
 * Plays whole team battles between peers in one process and compares what each of them ends up
 * holding. Every test sizes the game through TeamRoom, adds peers, lets them load the scene and
 * then steps the shared clock until the participant list, the teams or the ships reach the
 * expected state. One peer is the master: it gathers captains and AI participants, forms the teams
 * and starts the game, while the others follow its messages. The later tests disturb that path
 * with a sunken team, departures, late arrivals and forged messages. Time limits are in simulated
 * seconds, so they bracket the game's own counters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/online/team_formation.h"
#include "game/online/team_ui_battle.h"
#include "tests/peers/online/team_battle_peers.h"

namespace bs::onlinetest {
namespace {

bool Contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(TeamBattlePeers, AnEmptyRoomFillsWithAiParticipantsAtTheCountersPaceAndStarts) {
  // The size goes into the environment here, so the room object has to exist before a peer loads
  // the scene.
  TeamRoom room(5);
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  TeamBattleController& c = room.controller(0);
  EXPECT_TRUE(room.net(0).isMasterClient());
  EXPECT_EQ(room.net(0).gameVersion(), "TeamBattle2.2");
  EXPECT_EQ(room.net(0).roomMaxPlayers(), 5);
  // The captain takes the first place in its own list. That is why the AI participants checked
  // below start at index 1.
  EXPECT_EQ(room.Ids(0), (std::vector<int>{room.net(0).player().actor_id}));

  // Four counter steps of 1 to 5 s, each followed by an AI participant and a wait of up to 3 s.
  double waited = 0;
  // The condition also serves as a clock and adds one frame each time it is evaluated. The limit
  // is the slowest case: four rounds of 5 s plus 3 s, 32 s in all.
  ASSERT_TRUE(room.StepUntil(
      [&] {
        waited += kTeamFrame;
        return c.allPlayers.size() == 5u;
      },
      4 * 8.0));
  // Even the fastest gathering needs four steps of at least 1 s each.
  EXPECT_GE(waited, 4.0);
  // The counter starts at 1 and each of the four steps raises it by one, which gives 5.
  EXPECT_EQ(c.startTime, 5);
  for (int i = 1; i <= 4; ++i) {
    const TeamPlayerData& ai = *c.allPlayers[static_cast<std::size_t>(i)];
    // AI ids count down from -1 in order of arrival, so they cannot collide with the positive
    // actor ids of captains.
    EXPECT_EQ(ai.NetID, -i);
    EXPECT_EQ(ai.MyName, "Ai");
    EXPECT_TRUE(ai.IsAi);
    EXPECT_TRUE(std::find(TeamBattleController::allShipsNames.begin(),
                          TeamBattleController::allShipsNames.end(),
                          ai.ShipsName) != TeamBattleController::allShipsNames.end());
  }
  // 2.8 s is just short of the 3 s counter, and the next wait ends at 3.3 s at the latest.
  // Together they pin the start from both sides.
  room.StepSeconds(2.8);
  EXPECT_FALSE(c.teamsFormed()) << "the game counter runs 3 s";
  ASSERT_TRUE(room.StepUntil([&] { return c.teamsFormed(); }, 0.5));
  EXPECT_EQ(c.TeamRed.size() + c.TeamBlue.size(), 5u);
  ASSERT_TRUE(room.StepUntil([&] { return room.data(0).MY_SHIP != nullptr; }, 0.5));
  EXPECT_FALSE(room.AllShipsSailing(0, 5));
  // At most 0.5 s passed while waiting for the ship, so no more than 2.5 s of the 3 s are over
  // here.
  room.StepSeconds(2.0);
  EXPECT_FALSE(TeamRoom::Sailing(*room.data(0).MY_SHIP)) << "ships wait 3 s on their places";
  ASSERT_TRUE(room.StepUntil([&] { return room.AllShipsSailing(0, 5); }, 3.5));
}

TEST(TeamBattlePeers, TwoCaptainsAndAiParticipantsFormBalancedTeamsThatEveryPeerAgreesOn) {
  TeamRoom room(6);
  room.Add();
  // The second captain has a slower link than the first, so the master's messages reach the two
  // peers at different times.
  room.Add(TeamLink(0.08));
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.Enter(1));
  EXPECT_FALSE(room.net(1).isMasterClient());
  ASSERT_TRUE(room.StepUntil(
      [&] { return room.controller(0).teamsFormed() && room.controller(1).teamsFormed(); }, 60));
  TeamBattleController& master = room.controller(0);
  TeamBattleController& other = room.controller(1);
  EXPECT_EQ(room.AiCount(0), 4);
  EXPECT_EQ(room.AiCount(1), 4);
  // Recomputing the teams from the master's list works because the split depends on that list
  // alone. Both peers must hold the same ids in the same order.
  const TeamIds expected = FormTeams(master.allPlayers);
  EXPECT_EQ(TeamRoom::IdsOf(master.TeamRed), expected.red);
  EXPECT_EQ(TeamRoom::IdsOf(master.TeamBlue), expected.blue);
  EXPECT_EQ(TeamRoom::IdsOf(other.TeamRed), expected.red);
  EXPECT_EQ(TeamRoom::IdsOf(other.TeamBlue), expected.blue);
  EXPECT_EQ(expected.red.size() + expected.blue.size(), 6u);
  EXPECT_FALSE(expected.blue.empty());

  // Both captains' ships start together on every peer, each on its team's place.
  double started[2] = {-1, -1};
  // Simulated time is counted inside the condition below. A negative entry in started marks a
  // captain whose ship has not been seen sailing yet.
  double now = 0;
  ASSERT_TRUE(room.StepUntil(
      [&] {
        now += kTeamFrame;
        for (int p = 0; p < 2; ++p) {
          GameObject* ship = room.data(static_cast<std::size_t>(p)).MY_SHIP;
          // Taken only on the first frame of sailing, because the place can be compared only
          // before the ship has moved away from it.
          if (started[p] < 0 && ship != nullptr && TeamRoom::Sailing(*ship)) {
            started[p] = now;
            ShipController& mine =
                *room.data(static_cast<std::size_t>(p)).MY_SHIP->GetComponent<ShipController>();
            // Team 0 is red and team 1 is blue.
            const TeamList& team = mine.Team == 0 ? master.TeamRed : master.TeamBlue;
            // A member's index in its team list is also the index of its spawn place: the third
            // member of the red team starts at child 2 of the red group.
            const auto at = std::find_if(team.begin(), team.end(), [&](const auto& member) {
              return member->NetID == room.net(static_cast<std::size_t>(p)).player().actor_id;
            });
            // Without this check the end position would be used as a child index. A fatal
            // assertion cannot be used in a lambda that returns a value, so the failure is added
            // and the captain skipped.
            if (at == team.end()) {
              ADD_FAILURE() << "captain " << p << " is in no team";
              continue;
            }
            BattleMap& map = room.map(static_cast<std::size_t>(p));
            GameObject* group =
                mine.Team == 0 ? map.SpawnPlacesRedTeam.get() : map.SpawnPlacesBlueTeam.get();
            const Vec3 place =
                group->transform().GetChild(static_cast<int>(at - team.begin()))->position();
            EXPECT_LT((mine.transform().position() - place).magnitude(), 1.0f) << p;
          }
        }
        return started[0] >= 0 && started[1] >= 0 && room.AllShipsSailing(0, 6) &&
               room.AllShipsSailing(1, 6);
      },
      5));
  // A message from the master takes 0.03 s up and 0.08 s down, 0.11 s in all. The limit of 0.15 s,
  // nine frames, covers that delay but not a separate countdown on each peer.
  EXPECT_NEAR(started[0], started[1], 0.15);
  for (const auto& participant : master.allPlayers) {
    ShipController* here = room.ShipOf(0, participant->NetID);
    ShipController* there = room.ShipOf(1, participant->NetID);
    ASSERT_NE(here, nullptr) << participant->NetID;
    ASSERT_NE(there, nullptr) << participant->NetID;
    // Messages are addressed by view id, so the same participant's ship must carry the same id on
    // both peers.
    EXPECT_EQ(here->ViewId(), there->ViewId());
    EXPECT_EQ(here->Team, there->Team);
    EXPECT_EQ(here->IsAi, participant->IsAi);
  }
}

TEST(TeamBattlePeers, SinkingOneTeamEndsTheGameOnEveryPeerWithTheSameWinner) {
  TeamRoom room(4);
  ASSERT_TRUE(room.TwoCaptainsSailing(4));
  // Peer 0 only supplies the list of ships. Each blue ship is sunk by whichever peer controls it.
  room.SinkTeam(0, 1);
  room.StepSeconds(1.0);
  for (std::size_t p = 0; p < 2; ++p) {
    TeamBattleController& c = room.controller(p);
    EXPECT_TRUE(c.gameOver()) << p;
    EXPECT_EQ(c.winningTeam(), 0) << p;
    EXPECT_EQ(room.world(p).FindObjectOfType<TeamUiBattle>()->WinnerTxt->text(), "RED WINS");
    // The flag drops with the end of the game although no link was cut, on the winner's peer as
    // well as the loser's.
    EXPECT_FALSE(room.data(p).IS_CONNECTION_OK);
    for (const auto& member : c.TeamBlue) EXPECT_EQ(member->Deaths, 1) << p;
    for (const auto& member : c.TeamRed) EXPECT_EQ(member->Deaths, 0) << p;
  }
}

// The captain's ship leaves with it, unsunk; the game must still end once the rest of its team
// has gone down.
TEST(TeamBattlePeers, ACaptainWhoLeavesTheBattleCountsAsSunkAndItsTeamCanLose) {
  TeamRoom room(4);
  ASSERT_TRUE(room.TwoCaptainsSailing(4));
  const int leaver = room.net(1).player().actor_id;
  // The forming decides which team the leaver is in, so the test reads it and works with team and
  // 1 - team instead of fixed colours.
  const int team = room.ShipOf(0, leaver)->Team;
  room.SinkTeam(0, team, leaver);
  room.StepSeconds(1.0);
  TeamBattleController& stays = room.controller(0);
  // This proves that the departure, and not the sinkings before it, ends the game.
  ASSERT_FALSE(stays.gameOver()) << "the leaver's ship still sails";
  room.peers.RemovePeer(1);
  ASSERT_TRUE(room.StepUntil([&] { return stays.gameOver(); }, 5));
  EXPECT_EQ(stays.winningTeam(), 1 - team);
  const TeamList& losers = team == 0 ? stays.TeamRed : stays.TeamBlue;
  const auto gone = FindParticipant(losers, leaver);
  ASSERT_NE(gone, nullptr) << "the leaver stays on its team's results";
  // The participant is marked as gone and not as sunk, so the check for a beaten team has to
  // accept either Left or a death.
  EXPECT_TRUE(gone->Left);
  EXPECT_EQ(gone->Deaths, 0);
}

TEST(TeamBattlePeers, TheMasterLeavingDuringTheGatheringLetsTheNewMasterFinishIt) {
  TeamRoom room(6);
  room.Add();
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.Enter(1));
  ASSERT_TRUE(room.StepUntil([&] { return room.AiCount(1) >= 1; }, 20));
  // The gathering must still be open when the master goes, or the new master would have nothing
  // left to finish.
  ASSERT_LT(room.controller(1).allPlayers.size(), 6u);
  const int old_master = room.net(0).player().actor_id;
  room.peers.RemovePeer(0);
  ASSERT_TRUE(room.StepUntil([&] { return room.controller(1).teamsFormed(); }, 60));
  EXPECT_TRUE(room.net(1).isMasterClient());
  EXPECT_FALSE(Contains(room.Ids(1), old_master));
  // The departed captain's place is filled by an AI participant too: one captain and five AI make
  // six.
  EXPECT_EQ(room.AiCount(1), 5);
  ASSERT_TRUE(room.StepUntil([&] { return room.AllShipsSailing(1, 6); }, 5));
}

TEST(TeamBattlePeers, SurplusAiParticipantsLeaveFromTheFrontWhenCaptainsArrive) {
  TeamRoom room(8);
  for (int i = 0; i < 4; ++i) room.Add();
  ASSERT_TRUE(room.Enter(0));
  TeamBattleController& master = room.controller(0);
  // Right after the counter's step to 3 has brought the second AI participant.
  ASSERT_TRUE(room.StepUntil([&] { return master.allPlayers.size() == 3u; }, 20));
  // Three captains join at once between two counter steps, taking the list from 3 to 6. The check
  // of startTime below confirms that no step came in between.
  for (std::size_t p = 1; p < 4; ++p) room.Load(p);
  ASSERT_TRUE(room.StepUntil([&] { return master.allPlayers.size() == 6u; }, 1.4));
  ASSERT_EQ(master.startTime, 3);
  // The master stands at index 0, so the oldest AI participant is right behind it and is the first
  // to go.
  EXPECT_EQ(room.Ids(0)[1], -1);
  // The step to 4 removes -1 and keeps -2: six participants become five, four captains and one AI.
  ASSERT_TRUE(room.StepUntil([&] { return master.startTime == 4; }, 6));
  // Long enough for the removal to reach every peer, and shorter than the 1 s that another counter
  // step needs at least.
  room.StepSeconds(0.5);
  for (std::size_t p = 0; p < 4; ++p) {
    EXPECT_FALSE(Contains(room.Ids(p), -1)) << p;
    EXPECT_TRUE(Contains(room.Ids(p), -2)) << p;
    EXPECT_EQ(room.Ids(p).size(), 5u) << p;
  }
}

TEST(TeamBattlePeers, ACaptainWhoJoinsAfterTheTeamsWereFormedGetsNoShip) {
  TeamRoom room(3);
  room.Add();
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.StepUntil([&] { return room.controller(0).teamsFormed(); }, 40));
  ASSERT_TRUE(room.Enter(1));
  room.StepSeconds(10);
  EXPECT_EQ(room.data(1).MY_SHIP, nullptr);
  EXPECT_FALSE(room.controller(1).teamsFormed());
  // The late captain is listed but belongs to no team, so being in allPlayers does not mean taking
  // part in the battle.
  EXPECT_EQ(room.controller(1).allPlayers.size(), 4u) << "the three participants and itself";
  EXPECT_EQ(room.data(0).ALL_SHIPS.size(), 3u);
  // The late captain still sees the three ships of the running game, though none of them is its
  // own.
  EXPECT_EQ(room.data(1).ALL_SHIPS.size(), 3u);
}

TEST(TeamBattlePeers, TheMastersMessagesFromAnotherCaptainAreIgnored) {
  TeamRoom room(6);
  room.Add();
  room.Add();
  ASSERT_TRUE(room.Enter(0));
  ASSERT_TRUE(room.Enter(1));
  // One AI participant has to be there first, so that the forged removal of -1 has a real target.
  ASSERT_TRUE(room.StepUntil([&] { return room.AiCount(0) >= 1; }, 20));
  const std::vector<int> before = room.Ids(0);
  const int captain = room.net(1).player().actor_id;
  // This is the second captain's own view, so the messages travel the normal way and differ from
  // the master's only in their sender.
  net::NetworkView* view = room.world(1).FindWithTag("_Scripts")->GetComponent<net::NetworkView>();
  view->RPC("removeAi", net::RpcTarget::kOthers, true, -1);
  view->RPC("updateMyData", net::RpcTarget::kOthers, true, -9, std::string("Ai"),
            std::string("nina"), true);
  view->RPC("updateMyData", net::RpcTarget::kOthers, true, captain + 1, std::string("Anna"),
            std::string("nina"), false);
  // Had this been accepted, teams would count as formed on the master with the sender alone in the
  // first one.
  view->RPC("sincTeams", net::RpcTarget::kOthers, true, std::vector<int>{captain},
            std::vector<int>{});
  view->RPC("startGame", room.net(0).player(), true, 0, 0);
  room.StepSeconds(0.5);
  const std::vector<int> after = room.Ids(0);
  // The real gathering goes on during the half second, so the list may have grown but must not
  // have shrunk.
  EXPECT_GE(after.size(), before.size());
  EXPECT_TRUE(Contains(after, -1));
  EXPECT_FALSE(Contains(after, -9));
  EXPECT_FALSE(Contains(after, captain + 1));
  EXPECT_FALSE(room.controller(0).teamsFormed());
  EXPECT_EQ(room.data(0).MY_SHIP, nullptr);
}

}  // namespace
}  // namespace bs::onlinetest
