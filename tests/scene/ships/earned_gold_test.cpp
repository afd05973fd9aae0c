/*
 * Checks the gold figure that flies across the screen and credits its amount on arrival.
 * StartAnimation shows the coin with its text, world steps carry it to endPos, and only then do
 * the balance and the yearly and monthly leaderboard counters grow. The counters live in
 * SecurePrefs under keys made from the clock's date or from the names the leaderboard client has
 * set.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/accounts/leaderboard_client.h"
#include "game/accounts/utc_clock.h"
#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/effects/earned_gold.h"
#include "tests/scene/ships/ship_scene.h"

namespace bs::shiptest {
namespace {

class BattleGold : public testing::Test {
 protected:
  BattleGold() {
    // A fixed date makes the counter keys predictable: December 2026 gives W2026 and
    // W2026WDECEMBER.
    scene.world.Context<UtcClock>().Set(UtcClock::UnixMsOf(2026, 12, 23));
    coin_object = scene.world.CreateObject("Gold");
    coin = coin_object->AddComponent<EarnedGold>();
    coin->GoldTxt = scene.world.CreateObject("GoldTxt", coin_object)->AddComponent<Text>();
    coin->endPos = {500, 300, 0};
    // The coin starts hidden, so the test can see that StartAnimation itself activates it.
    coin_object->SetActive(false);
  }

  ShipScene scene;
  GameObject* coin_object = nullptr;
  EarnedGold* coin = nullptr;
};

TEST_F(BattleGold, CreditsGoldAndBothLeaderboardCountersWhenItArrives) {
  World& w = scene.world;
  PlayerStats::SetZLATO(w, 1000);
  // The year starts at 7 and the month at nothing, so a credit of 40 must give 47 and 40; this
  // shows that each counter is added to separately.
  SecurePrefs::SetInt(w, "W2026", 7);
  coin->StartAnimation({100, 100, 0}, 40);
  EXPECT_TRUE(coin_object->activeSelf());
  EXPECT_EQ(coin->GoldTxt->text(), "40");
  scene.StepSeconds(1.0f);
  EXPECT_EQ(PlayerStats::ZLATO(w), 1000);  // still on its way
  // 2.2 seconds have now passed in all, enough for the flight to end.
  scene.StepSeconds(1.2f);
  EXPECT_EQ(PlayerStats::ZLATO(w), 1040);
  EXPECT_EQ(SecurePrefs::GetInt(w, "W2026", 0), 47);
  EXPECT_EQ(SecurePrefs::GetInt(w, "W2026WDECEMBER", 0), 40);
  EXPECT_TRUE(GameData::Of(w).IsSaveScore);
  EXPECT_FALSE(coin_object->activeSelf());
  EXPECT_NEAR(coin_object->transform().position().x, 500.0f, 1e-2f);
}

TEST_F(BattleGold, UsesTheBoardsTheLeaderboardClientNamed) {
  LeaderboardState& boards = LeaderboardClient::State(scene.world);
  // These names differ from the clock's December 2026, so the credit can land under them only if
  // they take precedence over the date. The month key is the two joined together.
  boards.YEAR = "W2025";
  boards.MONTH = "WJANUARY";
  coin->StartAnimation({0, 0, 0}, 15);
  scene.StepSeconds(2.5f);
  EXPECT_EQ(SecurePrefs::GetInt(scene.world, "W2025", 0), 15);
  EXPECT_EQ(SecurePrefs::GetInt(scene.world, "W2025WJANUARY", 0), 15);
}

TEST_F(BattleGold, TwoFiguresInFlightEachCreditTheirOwnAmount) {
  GameObject* second_object = scene.world.CreateObject("Gold 2");
  auto* second = second_object->AddComponent<EarnedGold>();
  coin->StartAnimation({0, 0, 0}, 20);
  scene.StepSeconds(0.5f);
  // Starts half a second into the first flight, so both amounts are pending at once. A shared
  // amount would give 40 or 120 instead of 20 + 60 = 80.
  second->StartAnimation({0, 0, 0}, 60);
  scene.StepSeconds(3.0f);
  EXPECT_EQ(PlayerStats::ZLATO(scene.world), 80);
}

}  // namespace
}  // namespace bs::shiptest
