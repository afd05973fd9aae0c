/*
 * Checks the rules of a match piece by piece: which AI ship a draw brings and with what stats, who
 * spawns where, the made-up scores, and the match times taken from the environment. Most tests
 * hand fixed input straight to one function and compare the result. The stats test alone loads a
 * scene, because it needs a real ship from the prefabs. The settings test changes the environment
 * of the whole process and so clears its two variables when done.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/random/rng.h"
#include "game/ai/ai.h"
#include "game/online/ai_ship_table.h"
#include "game/online/made_up_score.h"
#include "game/online/spawn_order.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/gun.h"
#include "scenes/battle_map_settings.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

struct TypeCase {
  int r;
  const char* resource;
  int level_from;
  int level_to;
};

// The draws come in pairs, the highest and lowest of each band, and the bands join without a gap:
// 97 and 93 bring AI_empress at 10 to 14, and 92 already opens the next band. A bound moved by one
// therefore fails a case. The same ship returns in lower bands with lower levels, so the name
// alone would not tell the bands apart.
TEST(AiShipTable, EachDrawBringsItsShipAndLevels) {
  const std::vector<TypeCase> cases{
      {100, "AI_nina", 13, 15},       {98, "AI_nina", 13, 15},        {97, "AI_empress", 10, 14},
      {93, "AI_empress", 10, 14},     {92, "AI_greek_scout", 8, 13},  {87, "AI_greek_scout", 8, 13},
      {86, "AI_chinese_junk", 7, 12}, {80, "AI_chinese_junk", 7, 12}, {79, "AI_empress", 6, 11},
      {72, "AI_empress", 6, 11},      {71, "AI_nina", 5, 10},         {63, "AI_nina", 5, 10},
      {62, "AI_chinese_junk", 3, 8},  {52, "AI_chinese_junk", 3, 8},  {51, "AI_dying_gull", 2, 6},
      {38, "AI_dying_gull", 2, 6},    {37, "AI_greek_scout", 1, 4},   {21, "AI_greek_scout", 1, 4},
      {20, "AI_Etruscan", 0, 2},      {1, "AI_Etruscan", 0, 2},
  };
  for (const TypeCase& c : cases) {
    const AiShipType& type = AiShipTypeFor(c.r);
    EXPECT_EQ(type.resource, c.resource) << c.r;
    EXPECT_EQ(type.level_from, c.level_from) << c.r;
    EXPECT_EQ(type.level_to, c.level_to) << c.r;
  }
}

TEST(AiShipTable, AShipOfOneLevelGetsThatLevelsSpeedTurnHealthAndDeckGun) {
  World world;
  RegisterGame(world);
  world.scenes().LoadScene("BattleMap");
  GameObject* ship = world.prefabs().Instantiate("AI_nina");
  ASSERT_NE(ship, nullptr);
  ASSERT_NE(ship->GetComponent<AI>(), nullptr) << "the battle's AI ships carry their captain";
  // The upper level is exclusive: 10 to 11 leaves only level 10 to draw, which makes the figures
  // below the same whatever the generator gives.
  setUpAiShipStats(*ship, 10, 11, world.rng());
  const auto* controller = ship->GetComponent<ShipController>();
  // 30 km/h in metres per second, about 8.33.
  EXPECT_FLOAT_EQ(controller->Speed(), 30.0f / 3.6f);
  EXPECT_FLOAT_EQ(controller->RotationSpeed(), 10.0f);
  EXPECT_EQ(controller->Health(), 300);
  const Gun* deck = ship->GetComponent<AI>()->LongRangeGun.get();
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(deck->Damage(), 30);
  EXPECT_FLOAT_EQ(deck->MaxRange(), 250.0f);
}

TEST(SpawnOrder, PlayersTakeTheirPlacesInTheOrderOfTheirActorIds) {
  // The ids stand out of order on purpose: sorted they are 2, 5, 7, which gives the places 0, 1,
  // 2, while an id that is not listed gives -1.
  const std::vector<net::NetPlayer> players{{7, "g", false}, {2, "e", false}, {5, "f", true}};
  EXPECT_EQ(getMySpawnIndex(players, 2), 0);
  EXPECT_EQ(getMySpawnIndex(players, 5), 1);
  EXPECT_EQ(getMySpawnIndex(players, 7), 2);
  EXPECT_EQ(getMySpawnIndex(players, 9), -1);
  // Unlike the spawn index, this counts from 1 in the order of the list as given: 7 stands first
  // and 5 third.
  EXPECT_EQ(PlayerPosition(players, 5), 3);
  EXPECT_EQ(PlayerPosition(players, 7), 1);
}

TEST(MadeUpScore, FewerMinutesLeftMeanMoreFighting) {
  struct Case {
    int seconds_left;
    int e;
  };
  // (10 - m) / 2 with a half to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4,
  // 4.5 -> 4.
  for (const Case c : {Case{599, 0}, Case{480, 1}, Case{420, 2}, Case{360, 2}, Case{330, 2},
                       Case{300, 2}, Case{299, 3}, Case{180, 4}, Case{60, 4}, Case{59, 5}}) {
    // The minutes are whole ones: 300 seconds are 5 minutes and give 2.5, rounded to 2, while 299
    // count as 4 minutes and give 3.
    EXPECT_EQ(MadeUpEvenness(c.seconds_left), c.e) << c.seconds_left;
  }
}

TEST(MadeUpScore, TheThirdShipWithEvennessTwoHasTwoOrThreeKillsAndTwoToFourDeaths) {
  Rng rng(5);
  bool kills_seen[2] = {};
  bool deaths_seen[3] = {};
  for (int draw = 0; draw < 200; ++draw) {
    const MadeUpScore score = MadeUpAiScore(2, 2, rng);
    // These must be ASSERTs: kills and deaths index the small arrays below, and a value out of
    // range would write past their ends.
    ASSERT_GE(score.kills, 2);
    ASSERT_LE(score.kills, 3);
    ASSERT_GE(score.deaths, 2);
    ASSERT_LE(score.deaths, 4);
    ASSERT_GE(score.points - 50 * score.kills, 0);
    // Beyond 50 points a kill there are 0 to 45 more in steps of 5, so three kills score 150 to
    // 195.
    ASSERT_LE(score.points - 50 * score.kills, 45);
    ASSERT_EQ(score.points % 5, 0);
    kills_seen[score.kills - 2] = true;
    deaths_seen[score.deaths - 2] = true;
  }
  // The bounds alone would also pass if the draw gave one value every time; this asks that each
  // allowed value turned up within the 200 draws.
  EXPECT_TRUE(kills_seen[0] && kills_seen[1]);
  EXPECT_TRUE(deaths_seen[0] && deaths_seen[1] && deaths_seen[2]);
  const MadeUpScore first = MadeUpAiScore(0, 2, rng);
  EXPECT_EQ(first.kills, 2) << "the first ship has no kills of its own to draw";
}

struct SettingsCase {
  const char* match;
  const char* pause;
  BattleMapSettings expected;
};

// A null means the variable is unset. Zero, negative numbers, 86401 and text such as "30s" fall
// back to the defaults of 600 and 20, while 86400 is still taken. A valid match length also
// becomes FirstMatchSeconds, which is otherwise 0.
TEST(BattleMapSettings, TheEnvironmentShortensTheMatchesAndThePause) {
  const std::vector<SettingsCase> cases{
      {nullptr, nullptr, {3, 600, 20, 0}},  {"45", "7", {3, 45, 7, 45}},
      {"0", "-3", {3, 600, 20, 0}},         {"86401", "ten", {3, 600, 20, 0}},
      {"30s", "86400", {3, 600, 86400, 0}},
  };
  for (const SettingsCase& c : cases) {
    // Both variables are set or removed in each round, so nothing carries over from the case
    // before or from the shell that runs the tests.
    c.match ? setenv("BROADSIDE_MATCH_SECONDS", c.match, 1) : unsetenv("BROADSIDE_MATCH_SECONDS");
    c.pause ? setenv("BROADSIDE_PAUSE_SECONDS", c.pause, 1) : unsetenv("BROADSIDE_PAUSE_SECONDS");
    World world;
    const BattleMapSettings got = BattleMapSettingsFromEnvironment(world.log());
    EXPECT_EQ(got.SpawnTime, c.expected.SpawnTime);
    EXPECT_EQ(got.MapTimeInSeconds, c.expected.MapTimeInSeconds) << c.match;
    EXPECT_EQ(got.RestartMapTimeInSeconds, c.expected.RestartMapTimeInSeconds) << c.pause;
    EXPECT_EQ(got.FirstMatchSeconds, c.expected.FirstMatchSeconds) << c.match;
  }
  unsetenv("BROADSIDE_MATCH_SECONDS");
  unsetenv("BROADSIDE_PAUSE_SECONDS");
}

}  // namespace
}  // namespace bs
