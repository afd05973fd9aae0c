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

// Real captains on autopilot in the team battle, each a headless broadside of its own beside a
// real broadside-rooms, in small games so that a gathering and a whole battle fit in a test.
class TeamBattle : public RoomsAndClients {
 protected:
  ClientProcess& Captain(int participants) {
    return StartClient({"--scene", "TeamBattle", "--seconds", "86400", "--autopilot"},
                       {"BROADSIDE_TEAM_PLAYERS=" + std::to_string(participants)});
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

// The captain's actor id, once it is in the room.
int ActorOf(ClientProcess& captain) {
  return NumberAfter(captain.WaitForLine(kJoined, 15.0), " as player ");
}

// The text between the first two quotes after the mark.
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
  ClientProcess& captain = Captain(3);
  const int actor = ActorOf(captain);
  ASSERT_GT(actor, 0) << captain.output();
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
  ClientProcess& master = Captain(4);
  const int first = ActorOf(master);
  ASSERT_GT(first, 0) << master.output();
  ClientProcess& second = Captain(4);
  const int other = ActorOf(second);
  ASSERT_GT(other, 0) << second.output();
  ASSERT_TRUE(WaitForEveryClient(kFormed, kGatheringSeconds)) << master.output() << second.output();
  const Teams teams = TeamsOf(master.WaitForLine(kFormed, 0));
  EXPECT_EQ(TeamsOf(second.WaitForLine(kFormed, 0)), teams);
  EXPECT_EQ(AiCount(teams), 2);

  const TeamIds balanced = FormTeams(ListedBefore(master));
  EXPECT_EQ(teams.red, balanced.red);
  EXPECT_EQ(teams.blue, balanced.blue);
  EXPECT_EQ(teams.red.size() + teams.blue.size(), 4u);
  EXPECT_FALSE(teams.red.empty());
  EXPECT_FALSE(teams.blue.empty());

  ExpectSetOutOnTheirPlacesTogether({&master, &second}, {first, other}, teams);
  EXPECT_EQ(StopClients(10.0), std::vector<int>(2, 0));
}

}  // namespace
}  // namespace bs
