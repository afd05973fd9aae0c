/*
 * Checks how a ship's battle statistics reach the scoreboard, the kill tally on the device, the
 * gold paid after the map ends and the team records. The fixture builds a ten-row board and
 * registers it as a service in the world; the tests then spawn ships, change their ShipGameStats
 * and read the board's texts back. The gold cases use the same fixture, because a gold figure
 * starts from the player's row on that board. The team battle test stands apart: it has its own
 * scene and a record table that logs the calls it receives.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/text.h"
#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/effects/earned_gold.h"
#include "game/effects/particle_efects.h"
#include "game/ships/battle_scoreboard.h"
#include "game/ships/team_records.h"
#include "tests/scene/ships/ship_scene.h"

namespace bs::shiptest {
namespace {

// The battle screen's scoreboard: rows "0".."9", each with "Name", "Score", "Kills", "Deaths".
GameObject* BuildBoard(World& world) {
  GameObject* panel = world.CreateObject("GameInfo");
  for (int i = 0; i < 10; ++i) {
    GameObject* row = world.CreateObject(std::to_string(i), panel);
    // Row 0 stands at height 400 and row 9 at 40. The heights matter to the gold test, which
    // compares a flying figure's position with a fraction of its start cell's position.
    row->transform().SetLocalPosition({0, 400.0f - 40.0f * static_cast<float>(i), 0});
    float x = 0;
    for (const char* cell : {"Name", "Score", "Kills", "Deaths"}) {
      GameObject* text = world.CreateObject(cell, row);
      text->transform().SetLocalPosition({x, 0, 0});
      text->AddComponent<Text>();
      x += 100;
    }
  }
  return panel;
}

// The battle screen's scoreboard as a bare board of rows.
struct BoardOnly final : BattleScoreboard {
  // Points at the panel built in the world and does not own it. It must be set right after the
  // service is created, because ScoreboardRows hands it out as it is.
  GameObject* rows = nullptr;
  GameObject* ScoreboardRows() const override { return rows; }
};

// The scene is declared before the board pointer and the ship list, so the world exists when the
// constructor builds the panel in it.
class Scoreboard : public testing::Test {
 protected:
  Scoreboard() {
    board = BuildBoard(scene.world);
    scene.world.services().Emplace<BattleScoreboard, BoardOnly>().rows = board;
    scene.world.services().Emplace<ShipThrottle, testsupport::TestThrottle>(0.0f);
    // Rows whose ship carries this name are drawn in dark blue, so a test that uses it must expect
    // the colour tags in the cell texts.
    GameData::Of(scene.world).MY_SHIP_NAME = "ANNA";
  }

  // Spawns a ship 40 units to the right of the previous one, starting at x -250, so a fleet does
  // not pile up on one spot: the twelfth ship lands at -250 + 11 * 40 = 190. The position comes
  // from the list's size, so the ship must be added to the list after it is spawned.
  ShipGameStats& Ship(const std::string& name, int points) {
    const float x = -250.0f + 40.0f * static_cast<float>(ships.size());
    ShipController& ship = scene.Spawn("AI_greek_scout", {x, 0, 0});
    ShipGameStats& stats = ShipScene::Stats(ship);
    stats.SetMyName(name);
    stats.AddPoints(points);
    ships.push_back(&stats);
    return stats;
  }

  // Finds the cell by its path below the panel, such as "3/Kills", and returns the raw text with
  // any colour tags. The row must be 0 to 9 and the cell one of the four names, since the lookup's
  // result is used unchecked.
  std::string Cell(int row, const char* cell) {
    return board->transform()
        .Find(std::to_string(row) + "/" + cell)
        ->gameObject()
        .GetComponent<Text>()
        ->text();
  }

  ShipScene scene;
  GameObject* board = nullptr;
  // Kept in spawn order. An entry stays here after its ship is destroyed, so it must not be used
  // from then on.
  std::vector<ShipGameStats*> ships;
};

TEST_F(Scoreboard, RanksByPointsKeepsTheShipOrderOnTiesAndShowsTenRows) {
  // Sorted by points this gives K 50, then B and E with 30 in spawn order, then A and C with 10. F
  // and L have 0 points and take places eleven and twelve, which have no row.
  const std::vector<std::tuple<std::string, int>> fleet = {
      {"A", 10}, {"B", 30}, {"C", 10}, {"D", 5}, {"E", 30}, {"F", 0},
      {"G", 1},  {"H", 2},  {"I", 3},  {"J", 4}, {"K", 50}, {"L", 0}};
  for (const auto& [name, points] : fleet) Ship(name, points);
  ships[0]->AddKills();
  ships[0]->AddDeaths();
  ships[0]->AddDeaths();
  // Asking one ship is enough to draw the rows of the whole fleet.
  ships[0]->ShowGameStats();
  const std::vector<std::string> order = {"K", "B", "E", "A", "C", "D", "J", "I", "H", "G"};
  for (int row = 0; row < 10; ++row) EXPECT_EQ(Cell(row, "Name"), order[row]) << row;
  EXPECT_EQ(Cell(0, "Score"), "50");
  EXPECT_EQ(Cell(3, "Kills"), "1");
  EXPECT_EQ(Cell(3, "Deaths"), "2");
}

TEST_F(Scoreboard, OnlyThePlayersOwnShipsKillsAddToItsTallyOnTheDevice) {
  ShipGameStats& mine = Ship("ANNA", 0);
  ShipGameStats& other = Ship("BORIS", 0);
  GameData::Of(scene.world).MY_SHIP = &mine.gameObject();
  mine.AddKills();
  mine.AddKills();
  other.AddKills();
  // Three kills were made in all, but the one by BORIS must not count, so the tally is 2.
  EXPECT_EQ(SecurePrefs::GetInt(scene.world, "SunkShips", 0), 2);
}

TEST_F(Scoreboard, TheLocalCaptainsRowsAreDarkBlueAlsoForANamesake) {
  Ship("ANNA", 20);
  Ship("BORIS", 10);
  Ship("ANNA", 5);
  ships[0]->ShowGameStats();
  EXPECT_EQ(Cell(0, "Name"), "<color=darkblue>ANNA</color>");
  EXPECT_EQ(Cell(0, "Score"), "<color=darkblue>20</color>");
  EXPECT_EQ(Cell(0, "Kills"), "<color=darkblue>0</color>");
  EXPECT_EQ(Cell(1, "Name"), "BORIS");
  EXPECT_EQ(Cell(2, "Deaths"), "<color=darkblue>0</color>");
  // Rows beyond the last ship hold empty texts, without a colour tag around nothing.
  EXPECT_EQ(Cell(3, "Name"), "");
  EXPECT_EQ(Cell(9, "Score"), "");
}

TEST_F(Scoreboard, AnOpenBoardFollowsEveryChangeAndAResetClearsItAtOnce) {
  ShipGameStats& anna = Ship("ANNA", 20);
  anna.ShowGameStats();
  // ShowGameStats is not called again, so the new total of 20 + 5 can reach the cell only if
  // AddPoints redraws the open board itself.
  anna.AddPoints(5);
  EXPECT_EQ(Cell(0, "Score"), "<color=darkblue>25</color>");
  anna.ResetStats();
  EXPECT_EQ(anna.Points(), 0);
  EXPECT_EQ(Cell(0, "Score"), "<color=darkblue>0</color>");
}

TEST_F(Scoreboard, AClosedBoardIsNotRedrawn) {
  ShipGameStats& anna = Ship("ANNA", 20);
  anna.ShowGameStats();
  board->SetActive(false);
  anna.AddPoints(5);
  // The points are 25 by now, but the text was last written while the board was active.
  EXPECT_EQ(Cell(0, "Score"), "<color=darkblue>20</color>");
}

TEST_F(Scoreboard, ASinkingShipLeavesTheBoardWhenItIsRemoved) {
  Ship("ANNA", 20);
  ShipGameStats& boris = Ship("BORIS", 30);
  ships[0]->ShowGameStats();
  scene.world.Destroy(&boris.gameObject());
  // The removal shows after a world step. BORIS led with 30 points, so ANNA moves up to row 0 and
  // row 1 must be emptied rather than keep her old line.
  scene.world.Step(World::kDefaultFrameTime);
  EXPECT_EQ(Cell(0, "Name"), "<color=darkblue>ANNA</color>");
  EXPECT_EQ(Cell(1, "Name"), "");
}

TEST_F(Scoreboard, AJoiningPeerTakesTheSentStatistics) {
  ShipGameStats& stats = Ship("X", 0);
  // The order is name, points, kills, deaths. The three numbers differ, so a swapped pair would be
  // noticed.
  stats.sincMyStats("OLGA", 40, 3, 1);
  EXPECT_EQ(stats.Name(), "OLGA");
  EXPECT_EQ(stats.Points(), 40);
  EXPECT_EQ(stats.Kills(), 3);
  EXPECT_EQ(stats.Deaths(), 1);
}

// The expected gold is 20 * (kills - deaths), so 7 kills and 2 deaths give 20 * 5 = 100. It is 0
// when the difference is not positive, when the player has no row or when no figure is free.
struct KillsBonusCase {
  const char* what;
  int kills, deaths;
  int others_ahead;  // ships with more points than the player
  int figures;       // free gold figures
  int gold;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then show the description instead of raw bytes.
void PrintTo(const KillsBonusCase& c, std::ostream* os) {
  *os << c.what;
}

class KillsBonus : public Scoreboard, public testing::WithParamInterface<KillsBonusCase> {};

TEST_P(KillsBonus, PaysTwentyGoldPerKillBeyondDeathsFromThePlayersRowThreeSecondsAfterMapEnd) {
  const KillsBonusCase& c = GetParam();
  ParticleEfects* effects = ParticleEfects::Instance(scene.world);
  ASSERT_NE(effects, nullptr);
  for (int i = 0; i < c.figures; ++i) {
    GameObject* figure = scene.world.CreateObject("Gold " + std::to_string(i));
    figure->AddComponent<EarnedGold>();
    figure->SetActive(false);
    effects->GoldsToGet.push_back(figure);
  }
  // The player keeps 0 points, so ten rivals with 100 each push it to eleventh place, off the
  // board.
  for (int i = 0; i < c.others_ahead; ++i) Ship("AI " + std::to_string(i), 100);
  ShipController& mine = scene.Spawn("Etruscan", {0, 0, -60});
  ShipGameStats& stats = ShipScene::Stats(mine);
  stats.SetMyName("ANNA");
  stats.SetKills(c.kills);
  stats.SetDeaths(c.deaths);
  stats.ShowGameStats();
  mine.MapEnd();
  scene.StepSeconds(2.9f);
  for (const Ref<GameObject>& figure : effects->GoldsToGet) EXPECT_FALSE(figure->activeSelf());
  // This brings the time since MapEnd to 3.02 s, just past the three-second wait, so a figure has
  // barely left its start.
  scene.StepSeconds(0.12f);
  if (c.gold > 0) {
    // On its way from the player's row (the top one) toward the counter at the origin.
    const Vec3 from = board->transform().Find("0/Kills")->position();
    const Vec3 at = effects->GoldsToGet[0]->transform().position();
    EXPECT_TRUE(effects->GoldsToGet[0]->activeSelf());
    EXPECT_GT(at.y, 0.9f * from.y);
    EXPECT_GT(at.x, 0.9f * from.x);
  }
  scene.StepSeconds(2.5f);
  // The gold is read 5.52 s after the map's end, when the figure's flight must be over and its
  // gold credited.
  EXPECT_EQ(PlayerStats::ZLATO(scene.world), c.gold) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, KillsBonus,
                         testing::Values(KillsBonusCase{"seven kills, two deaths", 7, 2, 0, 1, 100},
                                         KillsBonusCase{"two kills, five deaths", 2, 5, 0, 1, 0},
                                         KillsBonusCase{"as many deaths as kills", 3, 3, 0, 1, 0},
                                         KillsBonusCase{"below tenth place", 7, 2, 10, 1, 0},
                                         KillsBonusCase{"no free gold figure", 7, 2, 0, 0, 0}));

TEST(ShipStats, TeamBattleRecordsFollowPointsKillsAndDeaths) {
  ShipScene scene;
  GameData::Of(scene.world).GAME_TYPE = GameType::TeamBattle;
  std::vector<std::tuple<int, int, TeamRecords::Stat, int>> updates;
  int win_checks = 0;
  // A local class cannot use the variables of the function around it, so the log and the counter
  // are reached through pointers. They must be set before the first statistic changes, because
  // both overrides dereference them.
  struct Table final : TeamRecords {
    std::vector<std::tuple<int, int, Stat, int>>* updates = nullptr;
    int* win_checks = nullptr;
    void UpdateTeamRecord(int team, int net_id, Stat stat, int value) override {
      updates->emplace_back(team, net_id, stat, value);
    }
    void CheckForWinGame() override { ++*win_checks; }
    void ShowTeamGameStats() override {}
  };
  Table& table = scene.world.services().Emplace<TeamRecords, Table>();
  table.updates = &updates;
  table.win_checks = &win_checks;
  ShipController& ship = scene.Spawn("AI_nina", {0, 0, 0});
  ShipGameStats& stats = ShipScene::Stats(ship);
  stats.SetMyNameAndTeam("AI 3", 1, -3);
  EXPECT_EQ(ship.Team, 1);
  EXPECT_EQ(ship.NetID, -3);
  EXPECT_TRUE(scene.world.log().Contains("sincMyNameAndTeam AI 3  1  -3"));
  stats.AddPoints(12);
  stats.AddKills();
  stats.AddDeaths();
  using S = TeamRecords::Stat;
  // Each change sends one record under the ship's team and net id, in the order of the calls.
  EXPECT_EQ(updates, (std::vector<std::tuple<int, int, S, int>>{
                         {1, -3, S::kScore, 12}, {1, -3, S::kKills, 1}, {1, -3, S::kDeaths, 1}}));
  // Three records were sent, yet the win check ran once.
  EXPECT_EQ(win_checks, 1);
}

}  // namespace
}  // namespace bs::shiptest
