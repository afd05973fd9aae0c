#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/world.h"
#include "game/ai/ai.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/core/game_data.h"
#include "game/core/state_digest.h"
#include "game/ships/ship_controller.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

TEST(SandboxBattle, ThePlayersShipAndFourCaptainedAiShipsFightAndTheScoreboardIsLogged) {
  World world;
  std::ostringstream log;
  world.log().SetEcho(&log);
  RegisterGame(world);
  ASSERT_TRUE(world.scenes().LoadScene("Sandbox"));
  world.StepSeconds(1.0f);
  GameData& data = GameData::Of(world);
  ASSERT_NE(data.MY_SHIP, nullptr);
  EXPECT_EQ(data.MY_SHIP->name(), "Etruscan");
  EXPECT_NE(data.MY_SHIP->GetComponent<MyCamera>(), nullptr);
  EXPECT_NE(data.MY_SHIP->GetComponent<HUDController>(), nullptr);
  ASSERT_EQ(data.ALL_SHIPS.size(), 5u);
  int captains = 0;
  for (GameObject* ship : data.ALL_SHIPS) {
    if (auto* ai = ship->GetComponent<AI>()) captains += ai->runningRoutines() == 2u ? 1 : 0;
  }
  EXPECT_EQ(captains, 4);
  world.StepSeconds(60.0f);
  world.ApplicationQuit();
  const std::string text = log.str();
  const auto board = text.find("Final scoreboard after 61 s");
  ASSERT_NE(board, std::string::npos) << text;
  EXPECT_NE(text.find("5. \"", board), std::string::npos);
  EXPECT_NE(text.find(" points, ", board), std::string::npos);
}

// The Sandbox battle plays out the same way on every run and every build: a fingerprint of every
// ship's pose and health and every ball in flight over two minutes of battle. A change that is
// meant to alter the battle changes this number too; one that is not must leave it alone.
TEST(SandboxBattle, TwoMinutesOfBattleFromTheSameSeedEndInTheSameState) {
  World world(0x853c49e6748fea9bULL);
  const StateDigest& digest = world.AddSystem<StateDigest>();
  RegisterGame(world);
  ASSERT_TRUE(world.scenes().LoadScene("Sandbox"));
  world.StepFrames(7200);
  EXPECT_EQ(digest.frames(), 7200);
  EXPECT_EQ(digest.value(), 0x486c67dba394cf61ULL);
}

}  // namespace
}  // namespace bs
