#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/online/team_formation.h"
#include "game/online/team_player_data.h"
#include "tests/process/client/log_lines.h"
#include "tests/process/client/rooms_and_clients.h"

namespace bs {
namespace {

constexpr const char* kJoined = "team battle: joined room ";
constexpr const char* kListed = "team battle: participant ";
constexpr const char* kTakenOff = "team battle: AI participant ";
constexpr const char* kFormed = "team battle: the teams are formed; ";
constexpr const char* kSetsOut = "team battle: this ship sets out for ";
constexpr const char* kSails = "team battle: the ship sails at network time ";
constexpr const char* kOver = "team battle: the game is over, ";
// A gathering of n participants takes at most 5 s a counter step and 3 s an AI participant, then
// 3 s before the teams and 3 s more before the ships sail; a loaded machine gets a margin.
constexpr double kGatheringSeconds = 60.0;
constexpr double kStartSeconds = 15.0;
// Two ships on autopilot meet, fire and steer round the islands until one goes down.
constexpr double kBattleSeconds = 180.0;

// The captain's actor id, once it is in the room.
int ActorOf(ClientProcess& captain) {
  return NumberAfter(captain.WaitForLine(kJoined, 15.0), " as player ");
}

// Real captains on autopilot in the team battle, each a headless broadside of its own beside a
// real broadside-rooms, in small games so that a gathering and a whole battle fit in a test.
class TeamBattle : public RoomsAndClients {
 protected:
  ClientProcess& Captain(int participants) {
    return StartClient({"--scene", "TeamBattle", "--seconds", "86400", "--autopilot"},
                       {"BROADSIDE_TEAM_PLAYERS=" + std::to_string(participants)});
  }
  // Starts count captains of games of that many participants, each once the one before is in
  // the room: their actor ids, or fewer when one did not get in (with its output in the failure).
  std::vector<int> CaptainsJoin(int participants, int count) {
    std::vector<int> actors;
    for (int i = 0; i < count; ++i) {
      ClientProcess& captain = Captain(participants);
      const int actor = ActorOf(captain);
      if (actor <= 0) {
        ADD_FAILURE() << "a captain did not get into the room:\n" << captain.output();
        break;
      }
      actors.push_back(actor);
    }
    return actors;
  }
};

struct Teams {
  std::vector<int> red;
  std::vector<int> blue;
  bool operator==(const Teams&) const = default;
};

std::vector<int> Ids(const std::string& text) {
  std::vector<int> ids;
  std::istringstream in(text);
  for (int id; in >> id;) ids.push_back(id);
  return ids;
}

// The teams of a "the teams are formed; red: ... | blue: ..." line.
Teams TeamsOf(const std::string& line) {
  const std::size_t red = line.find("red:");
  const std::size_t bar = line.find(" | blue:");
  if (red == std::string::npos || bar == std::string::npos) return {};
  return {Ids(line.substr(red + 4, bar - red - 4)), Ids(line.substr(bar + 8))};
}

// The text between the first two quotes from that place in the line on.
std::string QuotedAfter(const std::string& line, std::size_t from) {
  const std::size_t open = line.find('"', from);
  const std::size_t close = line.find('"', open + 1);
  return open == std::string::npos || close == std::string::npos
             ? ""
             : line.substr(open + 1, close - open - 1);
}

// The participants the captain had listed when the teams were formed, in its list's order.
TeamList ListedBefore(ClientProcess& captain) {
  TeamList listed;
  for (const std::string& line : captain.lines()) {
    if (line.find(kFormed) != std::string::npos) break;
    if (line.find(kListed) != std::string::npos && line.find(" listed; ") != std::string::npos) {
      const int id = NumberAfter(line, kListed);
      const std::size_t name_at = line.find('"');
      const std::string name = QuotedAfter(line, name_at);
      const std::string ship = QuotedAfter(line, line.find(" on ", name_at + name.size() + 2));
      listed.push_back(std::make_shared<TeamPlayerData>(id, name, ship, id < 0));
    } else if (line.find(kTakenOff) != std::string::npos) {
      const int id = NumberAfter(line, kTakenOff);
      std::erase_if(listed, [id](const auto& participant) { return participant->NetID == id; });
    }
  }
  return listed;
}

// The team of the participant: 0 red, 1 blue, -1 none.
int TeamOf(const Teams& teams, int id) {
  if (std::find(teams.red.begin(), teams.red.end(), id) != teams.red.end()) return 0;
  if (std::find(teams.blue.begin(), teams.blue.end(), id) != teams.blue.end()) return 1;
  return -1;
}

// The "id:points/kills/deaths" entries of one team's part of an "ends with" line.
std::vector<std::string> ResultsOf(const std::string& line, const std::string& team) {
  const std::string mark = team + " ends with ";
  const std::size_t at = line.find(mark);
  if (at == std::string::npos) return {};
  std::istringstream in(line.substr(at + mark.size(), line.find(" | ", at) - at - mark.size()));
  std::vector<std::string> entries;
  for (std::string entry; in >> entry;) entries.push_back(entry);
  return entries;
}

int AiCount(const Teams& teams) {
  const auto ai = [](const std::vector<int>& ids) {
    return std::count_if(ids.begin(), ids.end(), [](int id) { return id < 0; });
  };
  return static_cast<int>(ai(teams.red) + ai(teams.blue));
}

// The network time at which the captain's ship set sail.
double SailedAt(ClientProcess& captain) {
  const std::string line = captain.WaitForLine(kSails, kStartSeconds);
  return line.empty() ? -1.0
                      : std::atof(line.c_str() + line.find(kSails) + std::string(kSails).size());
}

// Every captain's ship sets out on the place of its rank in its team and sails at the same
// moment of the room's clock as the others'.
void ExpectSetOutOnTheirPlacesTogether(const std::vector<ClientProcess*>& captains,
                                       const std::vector<int>& actors, const Teams& teams) {
  std::vector<double> sailed;
  for (std::size_t i = 0; i < actors.size(); ++i) {
    ClientProcess& captain = *captains[i];
    const std::string out = captain.WaitForLine(kSetsOut, kStartSeconds);
    ASSERT_NE(out, "") << captain.output();
    const auto at_red = std::find(teams.red.begin(), teams.red.end(), actors[i]);
    const bool red = at_red != teams.red.end();
    const std::vector<int>& team = red ? teams.red : teams.blue;
    const auto at = std::find(team.begin(), team.end(), actors[i]);
    ASSERT_NE(at, team.end()) << "captain " << actors[i] << " is in no team";
    EXPECT_NE(out.find(red ? "for red " : "for blue "), std::string::npos) << out;
    EXPECT_EQ(NumberAfter(out, " on place "), at - team.begin()) << out;
    sailed.push_back(SailedAt(captain));
    EXPECT_GT(sailed.back(), 0.0) << captain.output();
  }
  const auto [first, last] = std::minmax_element(sailed.begin(), sailed.end());
  EXPECT_LT(*last - *first, 0.5) << "the ships sail together on the room's clock";
}

// One captain alone: the counter brings an AI participant at each of its steps until the list
// holds every participant, then the teams are formed from them and the ship sets out.
TEST_F(TeamBattle, AnEmptyRoomFillsWithAiParticipantsAndStarts) {
  ASSERT_TRUE(StartRooms());
  const std::vector<int> actors = CaptainsJoin(3, 1);
  ASSERT_EQ(actors.size(), 1u);
  const int actor = actors[0];
  ClientProcess& captain = client(0);
  EXPECT_NE(captain.WaitForLine(kJoined, 0).find(" for 3 participants, the master"),
            std::string::npos);
  const std::string formed = captain.WaitForLine(kFormed, kGatheringSeconds);
  ASSERT_NE(formed, "") << captain.output();
  const std::vector<std::string> listed = LinesAfter(captain, "", " listed; ");
  ASSERT_EQ(listed.size(), 3u) << captain.output();
  EXPECT_EQ(NumberAfter(listed[0], kListed), actor);
  EXPECT_EQ(NumberAfter(listed[1], kListed), -1);
  EXPECT_EQ(NumberAfter(listed[2], kListed), -2);
  EXPECT_NE(listed[2].find("listed; 3 of 3"), std::string::npos) << listed[2];
  for (const std::string& line : {listed[1], listed[2]}) {
    EXPECT_NE(line.find("\"Ai\" on \""), std::string::npos) << line;
  }
  const Teams teams = TeamsOf(formed);
  EXPECT_EQ(teams.red.size() + teams.blue.size(), 3u) << formed;
  EXPECT_EQ(AiCount(teams), 2) << formed;
  EXPECT_FALSE(teams.blue.empty()) << formed;
  ExpectSetOutOnTheirPlacesTogether({&captain}, {actor}, teams);
  EXPECT_EQ(StopClients(10.0), std::vector<int>(1, 0));
}

// Two captains and AI participants: the master balances the teams from its list by ship
// strength, and every captain takes the same teams, sets out on its place in its team and sails
// at the same moment.
TEST_F(TeamBattle, TwoCaptainsAndAiFormTheSameBalancedTeamsEverywhereAndSailTogether) {
  ASSERT_TRUE(StartRooms());
  const std::vector<int> actors = CaptainsJoin(4, 2);
  ASSERT_EQ(actors.size(), 2u);
  ClientProcess& master = client(0);
  ClientProcess& second = client(1);
  ASSERT_TRUE(WaitForEveryClient(kFormed, kGatheringSeconds)) << master.output() << second.output();
  const Teams teams = TeamsOf(master.WaitForLine(kFormed, 0));
  EXPECT_EQ(TeamsOf(second.WaitForLine(kFormed, 0)), teams);
  // A captain slow to get in may come after the list was full; it still takes part.
  const std::size_t members = teams.red.size() + teams.blue.size();
  EXPECT_GE(members, 4u);
  EXPECT_EQ(AiCount(teams), static_cast<int>(members) - 2);
  for (int actor : actors) EXPECT_NE(TeamOf(teams, actor), -1) << actor;

  const TeamIds balanced = FormTeams(ListedBefore(master));
  EXPECT_EQ(teams.red, balanced.red);
  EXPECT_EQ(teams.blue, balanced.blue);
  EXPECT_FALSE(teams.red.empty());
  EXPECT_FALSE(teams.blue.empty());

  ExpectSetOutOnTheirPlacesTogether({&master, &second}, actors, teams);
  EXPECT_EQ(StopClients(10.0), std::vector<int>(2, 0));
}

// Two captains, most often one on each side: the battle goes on until one side has gone down,
// then every captain ends the game with the same winner and the same results, every ship of the
// losers with its one death.
TEST_F(TeamBattle, TheGameEndsOnEveryClientWhenOneTeamHasSunkWithTheSameWinner) {
  ASSERT_TRUE(StartRooms());
  ASSERT_EQ(CaptainsJoin(2, 2).size(), 2u);
  ClientProcess& red = client(0);
  ClientProcess& blue = client(1);
  ASSERT_TRUE(WaitForEveryClient(kSails, kGatheringSeconds)) << red.output() << blue.output();
  ASSERT_TRUE(WaitForEveryClient(kOver, kBattleSeconds)) << red.output() << blue.output();
  const std::string over = red.WaitForLine(kOver, 0);
  EXPECT_EQ(blue.WaitForLine(kOver, 0), over);
  const bool red_won = over.find("RED WINS") != std::string::npos;
  EXPECT_TRUE(red_won || over.find("BLUE WINS") != std::string::npos) << over;
  const std::string results = red.WaitForLine(" ends with ", 5.0);
  EXPECT_EQ(blue.WaitForLine(" ends with ", 5.0), results);
  const std::vector<std::string> losers = ResultsOf(results, red_won ? "blue" : "red");
  EXPECT_FALSE(losers.empty()) << results;
  for (const std::string& loser : losers)
    EXPECT_EQ(loser.substr(loser.rfind('/')), "/1") << results;
  const std::vector<std::string> winners = ResultsOf(results, red_won ? "red" : "blue");
  EXPECT_TRUE(std::any_of(winners.begin(), winners.end(), [](const std::string& winner) {
    return winner.substr(winner.rfind('/')) == "/0";
  })) << results;
  EXPECT_EQ(StopClients(10.0), std::vector<int>(2, 0));
}

// A captain who sails alone for its team quits once the ships sail and takes its ship along
// unsunk; it counts as sunk, so the other team wins at once.
TEST_F(TeamBattle, ACaptainWhoQuitsTheBattleLosesItForItsTeam) {
  ASSERT_TRUE(StartRooms());
  const std::vector<int> actors = CaptainsJoin(2, 2);
  ASSERT_EQ(actors.size(), 2u);
  ASSERT_TRUE(WaitForEveryClient(kSails, kGatheringSeconds)) << client(0).output();
  const Teams teams = TeamsOf(client(0).WaitForLine(kFormed, 0));
  // Mostly one against one; a captain slow to get in may have met an AI participant first.
  const auto alone = [&](int actor) {
    return (TeamOf(teams, actor) == 0 ? teams.red : teams.blue).size() == 1;
  };
  if (!alone(actors[0]) && !alone(actors[1])) GTEST_SKIP() << "no captain sails alone";
  const std::size_t quitter = alone(actors[1]) ? 1 : 0;
  const int quitting = actors[quitter];
  ClientProcess& stays = client(1 - quitter);
  ClientProcess& quits = client(quitter);
  ASSERT_EQ(LinesAfter(stays, "", kOver).size(), 0u) << "the battle is still on";
  quits.Signal(SIGTERM);
  EXPECT_EQ(quits.Wait(10.0), 0) << quits.output();
  const std::string over = stays.WaitForLine(kOver, 10.0);
  ASSERT_NE(over, "") << stays.output();
  EXPECT_NE(over.find(TeamOf(teams, quitting) == 1 ? "RED WINS" : "BLUE WINS"), std::string::npos)
      << over;
  EXPECT_NE(
      stays.WaitForLine(" ends with ", 5.0).find(" " + std::to_string(quitting) + ":0/0/0(left)"),
      std::string::npos)
      << stays.output();
  stays.Signal(SIGTERM);
  EXPECT_EQ(stays.Wait(10.0), 0) << stays.output();
}

// The master quits while AI participants fill the room: the other captain becomes master, goes
// on with the counter from where it stood, fills the rest with AI participants, forms the teams
// without the one who left and sets out.
TEST_F(TeamBattle, TheMasterLeavingDuringTheGatheringLetsTheNewMasterFinishIt) {
  ASSERT_TRUE(StartRooms());
  const std::vector<int> actors = CaptainsJoin(5, 2);
  ASSERT_EQ(actors.size(), 2u);
  const int old_master = actors[0];
  const int actor = actors[1];
  ClientProcess& master = client(0);
  ClientProcess& heir = client(1);
  ASSERT_NE(heir.WaitForLine(std::string(kListed) + "-1 ", kGatheringSeconds), "") << heir.output();
  ASSERT_EQ(LinesAfter(heir, "", kFormed).size(), 0u) << "the gathering is still on";
  master.Signal(SIGTERM);
  EXPECT_EQ(master.Wait(10.0), 0) << master.output();
  const std::string change = heir.WaitForLine("team battle: the master is now player ", 10.0);
  EXPECT_EQ(NumberAfter(change, "now player "), actor) << heir.output();
  EXPECT_NE(change.find("(this peer)"), std::string::npos) << change;

  const std::string formed = heir.WaitForLine(kFormed, kGatheringSeconds);
  ASSERT_NE(formed, "") << heir.output();
  const Teams teams = TeamsOf(formed);
  const std::size_t members = teams.red.size() + teams.blue.size();
  EXPECT_GE(members, 5u) << formed;
  EXPECT_EQ(AiCount(teams), static_cast<int>(members) - 1) << formed;
  EXPECT_EQ(TeamOf(teams, old_master), -1) << formed;
  EXPECT_NE(TeamOf(teams, actor), -1) << formed;
  ExpectSetOutOnTheirPlacesTogether({&heir}, {actor}, teams);
  heir.Signal(SIGTERM);
  EXPECT_EQ(heir.Wait(10.0), 0) << heir.output();
}

}  // namespace
}  // namespace bs
