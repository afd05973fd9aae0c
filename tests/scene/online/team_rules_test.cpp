/*
 * Checks the rules of the team battle on plain participant lists, with no World: how strengths
 * split into teams, what a ship's name stands for, how AI participants are numbered and dropped,
 * and when a team has lost. Two helpers build the lists, one from strengths and one from ids. The
 * lists hold shared pointers, so the end checks change a participant in place and ask again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/online/team_ai_ship_table.h"
#include "game/online/team_end_check.h"
#include "game/online/team_formation.h"
#include "game/online/team_gathering.h"
#include "game/online/team_player_data.h"

namespace bs {
namespace {

// Participants with ids 1, 2, ... sailing ships of these strengths.
TeamList WithStrengths(const std::vector<int>& strengths) {
  TeamList list;
  for (std::size_t i = 0; i < strengths.size(); ++i) {
    auto participant = std::make_shared<TeamPlayerData>(static_cast<int>(i) + 1, "Ai", "", true);
    // Overwrites the strength that the constructor took from the ship's name, so a case can use
    // whatever numbers it needs.
    participant->ShipsStrength = strengths[i];
    list.push_back(participant);
  }
  return list;
}

struct FormationCase {
  const char* what;
  std::vector<int> strengths;
  std::vector<int> red;  // participant ids in joining order
  std::vector<int> blue;
};

// The strongest ship is placed first, on the side with the lower sum; on level sums the side with
// fewer members takes it, and red if those are level too. With 4 3 2 1 1 0, red takes 4, blue 3
// and 2, red 1: 5 against 5, two members each. Red then takes the other 1, and blue the 0. Equal
// strengths keep their order in the list.
TEST(TeamFormation, TheTeamsBalanceTheirShipsStrength) {
  const std::vector<FormationCase> cases{
      {"4 3 2 1 1 0: level at 5 and 5 with two members each, the fifth joins red",
       {4, 3, 2, 1, 1, 0},
       {1, 4, 5},
       {2, 3, 6}},
      {"the order of the list does not change the teams of the strengths",
       {0, 1, 2, 1, 3, 4},
       {6, 2, 4},
       {5, 3, 1}},
      {"level sums, red with more members: blue takes the next",
       {2, 2, 1, 1, 0, 0},
       {1, 3, 5},
       {2, 4, 6}},
      {"level sums, blue with more members: red takes the next", {3, 2, 1, 0}, {1, 4}, {2, 3}},
      {"all on ships that count 0 split into two sides", {0, 0, 0, 0, 0}, {1, 3, 5}, {2, 4}},
      {"one participant sails alone for red", {2}, {1}, {}},
      {"nobody, no teams", {}, {}, {}},
  };
  for (const FormationCase& c : cases) {
    const TeamIds teams = FormTeams(WithStrengths(c.strengths));
    EXPECT_EQ(teams.red, c.red) << c.what;
    EXPECT_EQ(teams.blue, c.blue) << c.what;
  }
}

TEST(TeamPlayerData, EachShipCountsItsStrength) {
  const std::vector<std::pair<const char*, int>> cases{
      {"Etruscan", 1}, {"greek_scout", 2}, {"chinese_junk", 3},
      {"nina", 4},     {"dying_gull", 0},  {"empress", 0},
      {"", 0},         {"NINA", 0}};
  // The match is exact and minds the case: "NINA" counts 0 although "nina" counts 4.
  for (const auto& [ship, strength] : cases) {
    EXPECT_EQ(TeamPlayerData(7, "Anna", ship, false).ShipsStrength, strength) << ship;
  }
}

struct AiShipCase {
  const char* ships_name;
  const char* resource;
  int level_from;
  int level_to;
};

TEST(TeamAiShipTable, EachShipNameSailsItsAiShipWithItsLevels) {
  const std::vector<AiShipCase> cases{
      {"nina", "AI_nina", 4, 6},
      {"chinese_junk", "AI_chinese_junk", 3, 6},
      {"greek_scout", "AI_greek_scout", 1, 4},
      {"Etruscan", "AI_Etruscan", 0, 2},
      {"dying_gull", "AI_Etruscan", 0, 2},
      {"empress", "AI_Etruscan", 0, 2},
      {"anything", "AI_Etruscan", 0, 2},
  };
  // A name without a row of its own gets AI_Etruscan at 0 to 2, so a lookup always has a ship to
  // give in these cases.
  for (const AiShipCase& c : cases) {
    const TeamAiShip& ship = TeamAiShipFor(c.ships_name);
    EXPECT_EQ(ship.resource, c.resource) << c.ships_name;
    EXPECT_EQ(ship.level_from, c.level_from) << c.ships_name;
    EXPECT_EQ(ship.level_to, c.level_to) << c.ships_name;
  }
}

TeamList Listed(const std::vector<int>& ids) {
  TeamList list;
  for (int id : ids) {
    // The sign of the id decides the kind: below zero makes an AI participant, otherwise a player.
    list.push_back(std::make_shared<TeamPlayerData>(id, id < 0 ? "Ai" : "Anna", "nina", id < 0));
  }
  return list;
}

TEST(TeamGathering, AiParticipantsCountDownFromMinusOne) {
  EXPECT_EQ(NextAiId(Listed({})), -1);
  EXPECT_EQ(NextAiId(Listed({1})), -1);
  EXPECT_EQ(NextAiId(Listed({1, -1, 2, -2})), -3);
  // The first was taken off the front; the next goes below the ones still listed.
  EXPECT_EQ(NextAiId(Listed({1, -2, 2})), -3);
  // The next id is not simply one below the lowest: a lone -3 gives -2.
  EXPECT_EQ(NextAiId(Listed({-3})), -2);
}

// Only as many entries as the list is over the limit are looked at, from the front, and players
// among them use up a place. Six entries with a limit of 4 put 1 and -1 in question, so only -1
// goes; three with a limit of 2 put just player 1 in question, so nobody goes.
TEST(TeamGathering, SurplusAiParticipantsGoFromTheFrontOfTheList) {
  EXPECT_EQ(SurplusAiIds(Listed({1, -1, -2, 2, 3, 4}), 4), (std::vector<int>{-1}));
  EXPECT_EQ(SurplusAiIds(Listed({-1, -2, 1, 2}), 2), (std::vector<int>{-1, -2}));
  EXPECT_EQ(SurplusAiIds(Listed({1, 2, -1}), 2), (std::vector<int>{}));
  EXPECT_EQ(SurplusAiIds(Listed({1, -1}), 3), (std::vector<int>{}));
}

TEST(TeamEndCheck, TheGameEndsWithTheLastShipOfEitherTeam) {
  TeamList red = Listed({1, -1});
  TeamList blue = Listed({2, -2});
  EXPECT_EQ(WinningTeam(red, blue), std::nullopt);
  // One death is enough to count a ship as sunk, and AI ships count like those of players.
  red[0]->Deaths = 1;
  blue[1]->Deaths = 1;
  EXPECT_EQ(WinningTeam(red, blue), std::nullopt) << "one ship of each still sails";
  red[1]->Deaths = 1;
  EXPECT_EQ(WinningTeam(red, blue), 1) << "red's last ship sank: blue wins";

  // Red's AI ship is afloat again, and blue[1] is still sunk from above, so sinking blue[0] leaves
  // blue with none.
  red[1]->Deaths = 0;
  blue[0]->Deaths = 1;
  EXPECT_EQ(WinningTeam(red, blue), 0) << "blue's last ship sank: red wins";
}

TEST(TeamEndCheck, ACaptainWhoLeftCountsAsSunk) {
  TeamList red = Listed({1, -1});
  TeamList blue = Listed({2, -2});
  // Deaths is left alone here, so Left by itself has to take the captain out of the count.
  red[0]->Left = true;
  EXPECT_EQ(WinningTeam(red, blue), std::nullopt) << "red's AI ship still sails";
  red[1]->Deaths = 1;
  EXPECT_EQ(WinningTeam(red, blue), 1);
}

}  // namespace
}  // namespace bs
