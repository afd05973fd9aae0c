// The campaign level scene: the chosen level alone is shown, sinking its counted enemies wins it
// (gold paid, next level unlocked), losing the ship fails it, and the selection panel refuses
// locked levels.

#include <gtest/gtest.h>

#include "engine/prefs/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_test_driver.h"
#include "game/ai/new_ai_ship_controller.h"
#include "game/core/game_data.h"
#include "game/data/player_stats.h"
#include "game/menus/admanager.h"
#include "game/menus/advert_panel.h"
#include "game/offline/level_goals.h"
#include "game/offline/level_selection.h"
#include "game/offline/level_selection_panel.h"
#include "game/ships/ship_controller.h"
#include "net/network_service.h"
#include "tests/scene/offline/offline_scene.h"

namespace bs::offlinetest {
namespace {

// Runs whole campaign levels inside a World and checks what the player would see and what is
// saved. The fixture installs the UI systems, registers the game, writes the two saved level
// numbers, loads the battle map and steps two seconds, so a test begins with its level running.
// The numbers have to be written before the scene loads, because they decide which level it shows.
// SelectedLevel counts from zero while object names count from one, so 2 shows "Level 3";
// UnlockedLevels is a count. Tests then apply damage or click buttons, step time, and read panels,
// preferences and the log.
struct LevelWorld {
  World world;
  // Members are initialised in the order they are declared, so the UI systems go in after the
  // world exists and before the driver is built on it. The value is always true; the member gives
  // the call its place in that order.
  bool systems = InstallSystems(world);
  UiTestDriver driver{world};

  static bool InstallSystems(World& w) {
    ui::InstallUiSystems(w);
    return true;
  }

  explicit LevelWorld(int selected, int unlocked) {
    RegisterGame(world);
    Preferences& prefs = Preferences::Of(world);
    prefs.SetInt("SelectedLevel", selected);
    prefs.SetInt("UnlockedLevels", unlocked);
    world.scenes().LoadScene("BattleMap 1");
    world.StepSeconds(2.0f);
  }

  // False both for a name that is not found and for an object switched off itself or through a
  // parent, so a false answer does not prove that the object exists.
  bool Shown(const char* name) {
    GameObject* object = world.Find(name);
    return object != nullptr && object->activeInHierarchy();
  }
  // A key that was not written reads as -1, which no test expects as a saved value.
  int Pref(const char* key) { return Preferences::Of(world).GetInt(key, -1); }
};

TEST(LevelScene, OnlyTheChosenLevelAndItsRouteShowAndThePlayerSailsFromItsStart) {
  LevelWorld level(2, 3);
  // This 3 is the index of the battle map's scene, not the level: the restart test plays level 0
  // and expects 3 as well.
  EXPECT_EQ(level.world.scenes().activeSceneIndex(), 3);
  EXPECT_TRUE(level.Shown("Level 3"));
  EXPECT_TRUE(level.Shown("Route 3"));
  // Levels 1 and 2 are unlocked here too, so being unlocked is not enough to be shown.
  for (const char* other : {"Level 1", "Level 2", "Level 4", "Route 1", "Route 10"}) {
    EXPECT_FALSE(level.Shown(other)) << other;
  }
  GameObject* ship = GameData::Of(level.world).MY_SHIP;
  ASSERT_NE(ship, nullptr);
  EXPECT_TRUE(ship->activeSelf());
  // The ship has been in the running scene for two seconds by now, so its place is compared
  // loosely, and along z alone.
  EXPECT_NEAR(ship->transform().position().z, level.world.Find("Start 3")->transform().position().z,
              30.0f);
  EXPECT_EQ(level.world.Find("MyName")->GetComponent<Text>()->text(), "Player");
  LevelGoals* goals = LevelGoals::instance(level.world);
  ASSERT_NE(goals, nullptr);
  EXPECT_EQ(&goals->gameObject(), level.world.Find("Level 3"));
  EXPECT_EQ(goals->totalMonsters, static_cast<int>(goals->MonstersCount.size()));
}

TEST(LevelScene, SinkingItsCountedEnemiesWinsTheLevelPaysItsGoldAndUnlocksTheNext) {
  LevelWorld level(0, 1);
  PlayerStats::SetZLATO(level.world, 50);
  LevelGoals* goals = LevelGoals::instance(level.world);
  ASSERT_NE(goals, nullptr);
  for (const Ref<GameObject>& enemy : goals->MonstersCount) {
    // Sinking lowers the goal's count inside this call, so the count is zero before another frame
    // runs; the win is looked for in the log after the next step.
    enemy->GetComponent<NewAIShipController>()->ApplyDamage(10000);
  }
  EXPECT_EQ(goals->totalMonsters, 0);
  level.world.Step(kFrame);
  EXPECT_TRUE(level.world.log().Contains("level 1 won: every counted enemy is sunk"));
  // The two steps bracket the three seconds between the win and its panel: still hidden after 2.9,
  // shown after 3.1.
  level.world.StepSeconds(2.9f);
  EXPECT_FALSE(level.Shown("LevelComplete"));
  level.world.StepSeconds(0.2f);
  ASSERT_TRUE(level.Shown("LevelComplete"));
  EXPECT_EQ(PlayerStats::ZLATO(level.world), 50 + goals->levelbonus);
  EXPECT_EQ(level.world.Find("winPrize")->GetComponent<Text>()->text(),
            std::to_string(goals->levelbonus));
  EXPECT_EQ(level.Pref("UnlockedLevels"), 2);
  level.world.StepSeconds(0.6f);
  EXPECT_EQ(admanager::Of(level.world).interstitialRequests(), 1);
  // Next: the second level, still unlocked after the reload.
  // The interstitial stands in front of the panel until the player closes it.
  level.world.StepSeconds(AdvertPanel::kInterstitialCloseSeconds);
  ASSERT_TRUE(level.driver.Click("CloseAdvert")) << level.driver.lastError();
  ASSERT_TRUE(level.driver.Click("Next")) << level.driver.lastError();
  level.world.StepSeconds(2.0f);
  EXPECT_EQ(level.Pref("SelectedLevel"), 1);
  EXPECT_TRUE(level.Shown("Level 2"));
  EXPECT_FALSE(level.Shown("LevelComplete"));
  EXPECT_EQ(level.Pref("UnlockedLevels"), 2);
}

TEST(LevelScene, WinningAnOldLevelUnlocksNothing) {
  // Winning level index 0 would unlock a second level, but three are unlocked already. The saved
  // count must stay 3: writing 2 would lock a level again, and adding one would give 4.
  LevelWorld level(0, 3);
  for (const Ref<GameObject>& enemy : LevelGoals::instance(level.world)->MonstersCount) {
    enemy->GetComponent<NewAIShipController>()->ApplyDamage(10000);
  }
  level.world.StepSeconds(3.5f);
  ASSERT_TRUE(level.Shown("LevelComplete"));
  EXPECT_EQ(level.Pref("UnlockedLevels"), 3);
}

TEST(LevelScene, LosingTheShipShowsTheFailedPanelTenSecondsLaterAndDisconnects) {
  LevelWorld level(0, 1);
  auto* ship = GameData::Of(level.world).MY_SHIP->GetComponent<ShipController>();
  ship->ApplyDamage(100000, 0);
  // 9.9 and then 10.1 seconds after the hit bracket the ten-second delay.
  level.world.StepSeconds(9.9f);
  EXPECT_FALSE(level.Shown("LevelFailed"));
  level.world.StepSeconds(0.2f);
  EXPECT_TRUE(level.Shown("LevelFailed"));
  EXPECT_TRUE(level.world.log().Contains("level lost: the player's ship sank"));
  EXPECT_FALSE(level.world.System<net::NetworkService>().inRoom()) << "disconnected";
  level.world.StepSeconds(0.6f);
  EXPECT_EQ(admanager::Of(level.world).interstitialRequests(), 1);
  level.world.StepSeconds(AdvertPanel::kInterstitialCloseSeconds);
  ASSERT_TRUE(level.driver.Click("CloseAdvert")) << level.driver.lastError();
  ASSERT_TRUE(level.driver.Click("FailRestart")) << level.driver.lastError();
  level.world.StepSeconds(2.0f);
  EXPECT_EQ(level.world.scenes().activeSceneIndex(), 3);
  EXPECT_FALSE(level.Shown("LevelFailed"));
}

TEST(LevelSelectionPanel, ShowsLocksOfLockedLevelsRefusesThemAndLoadsAnUnlockedOneAfterItsAdvert) {
  World world;
  RegisterGame(world);
  ui::InstallUiSystems(world);
  GameObject& canvas = ui::CreateCanvas(world, "Menu Canvas")->gameObject();
  LevelSelection* panel = BuildLevelSelectionPanel(world, canvas, 10);
  UiTestDriver driver(world);
  panel->gameObject().SetActive(true);
  world.Step(kFrame);
  // The default of -1 shows that the panel itself stored the 1 when it was first shown.
  EXPECT_EQ(Preferences::Of(world).GetInt("UnlockedLevels", -1), 1) << "written at first show";
  // An unlocked level has no Lock object at all, whereas a locked one has an active Lock.
  EXPECT_FALSE(world.Find("Menu Canvas/LevelSelection/Level 1/Lock") != nullptr);
  EXPECT_TRUE(world.Find("Menu Canvas/LevelSelection/Level 2/Lock")->activeSelf());
  // The argument counts from zero, so 1 asks for "Level 2". A refusal must also leave the loading
  // image uncreated, which the next check shows.
  EXPECT_FALSE(panel->LoadSelectedLevel(1)) << "locked";
  EXPECT_FALSE(world.Find("Menu Canvas/LevelSelection/LoadingAdImage") != nullptr);
  ASSERT_TRUE(driver.Click("Level 1")) << driver.lastError();
  EXPECT_TRUE(world.Find("Menu Canvas/LevelSelection/LoadingAdImage")->activeSelf());
  // The advert has been requested by 0.85 seconds after the click, and the level is loaded by 1.1
  // seconds.
  world.StepSeconds(0.85f);
  EXPECT_EQ(admanager::Of(world).interstitialRequests(), 1);
  world.StepSeconds(0.25f);
  EXPECT_EQ(world.scenes().activeSceneName(), "BattleMap 1");
  EXPECT_EQ(Preferences::Of(world).GetInt("SelectedLevel", -1), 0);
}

}  // namespace
}  // namespace bs::offlinetest
