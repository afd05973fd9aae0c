/*
 * Plays the sandbox battle for a minute, once with the autopilot on and once with it off, and
 * compares what the player's ship did. Two sources are read: a recorder on the ship counts heading
 * orders and shots, and the echoed log yields the points from the final scoreboard.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "game/ai/ai.h"
#include "game/ai/autopilot.h"
#include "game/core/game_data.h"
#include "net/network_view.h"
#include "scenes/scene_catalog.h"
#include "tests/support/recorded_ship_orders.h"

namespace bs {
namespace {

using Orders = testsupport::RecordedShipOrders;

// The points that the final scoreboard gives the player's Etruscan, or -1 when it is not there.
int ScoreboardPoints(const std::string& log) {
  // The row is searched for from the scoreboard's heading onwards, so an earlier log line with the
  // same text cannot be taken for it.
  const std::size_t board = log.find("Final scoreboard after 60 s");
  if (board == std::string::npos) return -1;
  const std::string row = "(Etruscan): ";
  const std::size_t at = log.find(row, board);
  return at == std::string::npos ? -1 : std::stoi(log.substr(at + row.size()));
}

struct AutopilotCase {
  bool autopilot;
  bool fights;
};

class SandboxAutopilotTest : public ::testing::TestWithParam<AutopilotCase> {};

TEST_P(SandboxAutopilotTest, AnAutopilotedPlayersShipTurnsFiresAndScoresOnItsOwnWithinAMinute) {
  World world;
  std::ostringstream log;
  world.log().SetEcho(&log);
  // The setting has to precede LoadScene, since the captain is added while the scene places the
  // ship.
  AutopilotSetting::Of(world).on = GetParam().autopilot;
  RegisterGame(world);
  ASSERT_TRUE(world.scenes().LoadScene("Sandbox"));
  world.Step(World::kDefaultFrameTime);
  GameObject* mine = GameData::Of(world).MY_SHIP;
  ASSERT_NE(mine, nullptr);
  auto* orders = mine->AddComponent<Orders>();
  world.StepSeconds(1.0f);
  // The captain took the ship when it was placed, on the player's own peer.
  auto* captain = mine->GetComponent<AI>();
  EXPECT_EQ(captain != nullptr && captain->runningRoutines() == 2u, GetParam().autopilot);

  // With the second already played this makes the 60 s that the scoreboard's heading names. The
  // log is read only after the quit.
  world.StepSeconds(59.0f);
  world.ApplicationQuit();
  EXPECT_EQ(orders->headings > 0, GetParam().fights) << orders->headings;
  EXPECT_EQ(orders->shots > 0, GetParam().fights) << orders->shots;
  const int points = ScoreboardPoints(log.str());
  // Without this check a missing scoreboard, read as -1, would pass as "no points" in the case
  // without autopilot.
  ASSERT_GE(points, 0) << log.str();
  EXPECT_EQ(points > 0, GetParam().fights) << log.str();
}

INSTANTIATE_TEST_SUITE_P(Sandbox, SandboxAutopilotTest,
                         ::testing::Values(AutopilotCase{true, true}, AutopilotCase{false, false}),
                         [](const ::testing::TestParamInfo<AutopilotCase>& info) {
                           return std::string(info.param.autopilot ? "Autopilot" : "Player");
                         });

}  // namespace
}  // namespace bs
