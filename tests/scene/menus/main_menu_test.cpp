/*
 * Plays through the main menu in a simulated world: a MenuScene runs before_load, loads the menu
 * and steps three frames, then the test presses buttons by name or calls the menu directly and
 * checks the objects shown, the stored preferences, the log, the fake web and the recording
 * device. Time moves only when a test steps the world, so the waits in seconds are part of what is
 * expected. The menu's isInAnimation flag links several tests: while it is set, the tested buttons
 * take a press but do nothing. A fresh scene is built for each test and each loop round, so
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/graphics/quality_settings.h"
#include "engine/ui/animator.h"
#include "game/accounts/leaderboard_client.h"
#include "game/accounts/utc_clock.h"
#include "game/core/game_data.h"
#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/menus/menu_links.h"
#include "game/online/battle_map.h"
#include "game/online/sea_water.h"
#include "tests/scene/menus/menu_scene.h"

namespace bs::menutest {
namespace {

// The bonus slots and IS_CREATE_ROOM are seeded with values other than the ones expected later, so
// a start that merely left them alone would fail here.
TEST(MainMenuStart, ShowsTheGuestNameRankAndGoldAndEmptiesTheBonusSlots) {
  MenuScene scene({.before_load = [](World& w) {
    PlayerStats::SetZLATO(w, 1200);
    GameData& data = GameData::Of(w);
    data.BONUS = 3;
    data.BONUS_YEARLY = 4;
    data.BONUS_MONTHLY = 5;
    data.IS_CREATE_ROOM = true;
  }});
  EXPECT_EQ(scene.scene(), "MainMenu");
  EXPECT_EQ(scene.world.scenes().activeSceneIndex(), 0);
  EXPECT_EQ(scene.TextOf("nameofuser"), "Vavad786");
  EXPECT_EQ(scene.TextOf("rankingText"), "1");
  EXPECT_EQ(scene.TextOf("ZLATO_TXT"), "1200");
  MainMenu& menu = scene.menu();
  // These counters are reached through the menu's own fields, and each must hold the 1200 gold
  // before its panel is ever opened. The object's name is printed because one failing line stands
  // for four texts.
  for (Text* hidden : {menu.ShipscoinsText.get(), menu.portscoinsText.get(),
                       menu.ModeSelectionCoins.get(), menu.LevelSelectionCoins.get()}) {
    EXPECT_EQ(hidden->text(), "1200") << hidden->gameObject().name();
  }
  const GameData& data = GameData::Of(scene.world);
  // The empty slot is -1 rather than 0, because 0 is itself a bonus that can be won: the video
  // test below accepts 0 to 8.
  EXPECT_EQ(data.BONUS, -1);
  EXPECT_EQ(data.BONUS_YEARLY, -1);
  EXPECT_EQ(data.BONUS_MONTHLY, -1);
  EXPECT_FALSE(data.IS_CREATE_ROOM);
  EXPECT_TRUE(scene.Shown("Etruscan")) << "the chosen ship is on show";
  EXPECT_FALSE(scene.Shown("nina"));
  EXPECT_EQ(scene.world.Find<MainMenu>(), &menu) << "the scene provides its menu";
}

// One way to reach the battle button. Either flag alone is enough to skip the tutorial; entered is
// the scene expected once the button's wait is over.
struct TutorialCase {
  const char* name;
  bool choose_mode_first;
  bool owns_a_ship;
  const char* entered;
};

TEST(MainMenuBattle, AFirstTimePlayerGoesToTheTutorialUnlessTheModesWereOpenedOrAShipIsOwned) {
  const TutorialCase cases[] = {
      {"first time", false, false, "Tutorial"},
      {"modes opened first", true, false, "BattleMap"},
      {"a ship owned", false, true, "BattleMap"},
  };
  for (const TutorialCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuScene scene({.before_load = [&c](World& w) {
      // This value stored under a ship's name is what makes the player count as its owner. It is
      // written before the load so that the menu starts with the ship already owned.
      if (c.owns_a_ship) SecurePrefs::SetString(w, "nina", "Otkljucan");
    }});
    if (c.choose_mode_first) {
      ASSERT_TRUE(scene.driver.Click("ChooseMode")) << scene.driver.lastError();
      EXPECT_TRUE(scene.Shown("levelfail"));
      // Just opening the modes panel stores this mark, though no tutorial was played; the battle
      // button then leads to BattleMap instead.
      EXPECT_EQ(scene.prefs->GetInt("Tutorial"), 1);
      ASSERT_TRUE(scene.driver.Click("CloseModes"));
    }
    ASSERT_TRUE(scene.driver.Click("ClickBattle")) << scene.driver.lastError();
    // The two steps bracket the 1.5 s wait: at 1.4 s the menu must still be there, and at 1.6 s
    // the new scene must be active.
    scene.world.StepSeconds(1.4f, kFrame);
    EXPECT_EQ(scene.scene(), "MainMenu") << "the battle button waits 1.5 s";
    scene.world.StepSeconds(0.2f, kFrame);
    EXPECT_EQ(scene.scene(), c.entered);
  }
}

TEST(MainMenuBattle, AMissingTutorialSceneIsLoggedAndTheMenuStaysUsable) {
  // Without the tutorial scene this first-time player still gets sent to it, so the load itself
  // has to fail. The 2 s stepped below outlast the 1.5 s wait of the battle button, which means
  // the attempt has been made by the time the log is read.
  MenuScene scene({.tutorial_scene = false});
  ASSERT_TRUE(scene.driver.Click("ClickBattle"));
  scene.world.StepSeconds(2.0f, kFrame);
  EXPECT_EQ(scene.scene(), "MainMenu");
  EXPECT_TRUE(scene.world.log().Contains("Tutorial"));
  // A second press that works shows that the failed load did not leave the menu blocked.
  ASSERT_TRUE(scene.driver.Click("ChooseMode")) << scene.driver.lastError();
  EXPECT_TRUE(scene.Shown("levelfail"));
}

// No name id is stored here, which makes the player a guest: the chosen mode is entered within one
// frame. With a name id the same press opens the top ten first, as a later test shows.
TEST(MainMenuBattle, AGuestEntersTheChosenModeAtOnce) {
  for (bool team : {false, true}) {
    SCOPED_TRACE(team ? "team battle" : "free-for-all");
    MenuScene scene;
    ASSERT_TRUE(scene.driver.Click("ChooseMode"));
    ASSERT_TRUE(scene.driver.Click(team ? "ClickTeamBattle" : "ClickDeathMatch"));
    scene.world.Step(kFrame);
    EXPECT_EQ(scene.scene(), team ? "TeamBattle" : "BattleMap");
    // GameData belongs to the world and not to the menu scene, so the choice can still be read
    // after the menu has been replaced. The battle scene depends on that to learn its game type.
    EXPECT_EQ(GameData::Of(scene.world).GAME_TYPE,
              team ? GameType::TeamBattle : GameType::FreeForAll);
  }
}

// Follows a new player from the modes panel to the first level. The 640 gold is stored before the
// load and must turn up on the levels panel as well.
TEST(MainMenuCampaign, TheModesPanelOpensTheLevelsWithTheGoldAndTheFirstLevelLoadsTheLevelScene) {
  MenuScene scene({.before_load = [](World& w) { PlayerStats::SetZLATO(w, 640); }});
  ASSERT_TRUE(scene.driver.Click("ChooseMode")) << scene.driver.lastError();
  ASSERT_TRUE(scene.driver.Click("ClickCampaign")) << scene.driver.lastError();
  EXPECT_FALSE(scene.Shown("levelfail"));
  EXPECT_TRUE(scene.Shown("LevelSelection"));
  EXPECT_EQ(scene.TextOf("MainMenu Canvas/LevelSelection/LevelSelectionCoins"), "640");
  // The full path is needed because each level has its own child named Lock. A new player finds
  // the first level open and the second locked.
  EXPECT_FALSE(scene.Shown("MainMenu Canvas/LevelSelection/Level 1/Lock"));
  EXPECT_TRUE(scene.Shown("MainMenu Canvas/LevelSelection/Level 2/Lock"));
  ASSERT_TRUE(scene.driver.Click("Level 1")) << scene.driver.lastError();
  // The level scene is not loaded at the press itself but within the next 1.1 s.
  scene.world.StepSeconds(1.1f, kFrame);
  EXPECT_EQ(scene.scene(), "BattleMap 1");
  // Levels are stored counted from zero: the button "Level 1" stores 0, although its scene is
  // called "BattleMap 1".
  EXPECT_EQ(scene.prefs->GetInt("SelectedLevel"), 0);
}

// No time is stepped after the press, so Back has to swap the two panels at once and without
// loading a scene.
TEST(MainMenuCampaign, BackOnTheLevelsReturnsToTheMainPanel) {
  MenuScene scene;
  ASSERT_TRUE(scene.driver.Click("ChooseMode"));
  ASSERT_TRUE(scene.driver.Click("ClickCampaign"));
  ASSERT_TRUE(scene.driver.Click("MainMenu Canvas/LevelSelection/Back"))
      << scene.driver.lastError();
  EXPECT_FALSE(scene.Shown("LevelSelection"));
  EXPECT_TRUE(scene.Shown("mainmenupanel"));
  EXPECT_EQ(scene.scene(), "MainMenu");
}

// A stored name id changes what a mode button does: the top ten opens and the battle waits for the
// start button. The test runs the transition from its first frame, where a press is refused, to
// its end, where the same press enters the battle.
TEST(MainMenuBattle, ANamedPlayerSeesTheTopTenAndStartsTheBattleWithTheStartButton) {
  MenuScene scene({.before_load = [](World& w) {
    PlayerStats::SetMY_NAME_ID(w, "doc-7");
    // The yearly board is named after the clock's year, so the clock is fixed; with 2026 the menu
    // has to ask for W2026, whatever the day the test runs on.
    w.Context<UtcClock>().Set(UtcClock::UnixMsOf(2026, 3, 15));
  }});
  ASSERT_TRUE(scene.driver.Click("ChooseMode"));
  ASSERT_TRUE(scene.driver.Click("ClickDeathMatch"));
  scene.world.Step(kFrame);
  EXPECT_EQ(scene.scene(), "MainMenu");
  EXPECT_TRUE(scene.Shown("Top10Window"));
  EXPECT_TRUE(scene.Shown("Top10YearlySpinner")) << "the tables are being fetched";
  EXPECT_GE(scene.http->CountRequests("GET", "/v1/boards/W2026/top"), 1);
  EXPECT_TRUE(scene.menu().isInAnimation);
  // Click succeeds because the button can be pressed; the refusal happens in the menu's handler.
  // That is why the scene name is checked as well as the click.
  ASSERT_TRUE(scene.driver.Click("ClickStartBattle"));
  EXPECT_EQ(scene.scene(), "MainMenu") << "a press during the 2 s transition is ignored";
  // With the single frame stepped before, 2.1 s take the clock just past the 2 s transition.
  scene.world.StepSeconds(2.1f, kFrame);
  EXPECT_FALSE(scene.menu().isInAnimation);
  ASSERT_TRUE(scene.driver.Click("ClickStartBattle")) << scene.driver.lastError();
  scene.world.Step(kFrame);
  EXPECT_EQ(scene.scene(), "BattleMap");
}

TEST(MainMenuPanels, ASecondPressDuringATransitionIsIgnored) {
  MenuScene scene;
  ASSERT_TRUE(scene.driver.Click("ClickSettings"));
  scene.world.StepSeconds(0.5f, kFrame);
  ASSERT_TRUE(scene.driver.Click("ClickSettingsGraphics")) << scene.driver.lastError();
  EXPECT_TRUE(scene.menu().isInAnimation);
  scene.world.StepSeconds(0.5f, kFrame);
  ASSERT_TRUE(scene.driver.Click("CloseGraphics")) << scene.driver.lastError();
  scene.world.StepSeconds(1.2f, kFrame);
  EXPECT_TRUE(scene.Shown("GraphicsWindow")) << "the back press came while busy";
  EXPECT_TRUE(scene.world.log().Contains("ClickBackButton: the menu is busy"));
  scene.world.StepSeconds(0.5f, kFrame);
  EXPECT_FALSE(scene.menu().isInAnimation) << "cleared after 1 s + 1 s";
  ASSERT_TRUE(scene.driver.Click("CloseGraphics"));
  EXPECT_TRUE(scene.menu().isInAnimation);
  // The window goes after 1 s but the flag stays until 2 s, so the two are checked apart: the
  // window at 1.2 s and the flag at 2.2 s after the press.
  scene.world.StepSeconds(1.2f, kFrame);
  EXPECT_FALSE(scene.Shown("GraphicsWindow")) << "out 1 s after its Out trigger";
  scene.world.StepSeconds(1.0f, kFrame);
  EXPECT_FALSE(scene.menu().isInAnimation);
}

// A quality button with the engine level it must set and the sea it must bring. Two levels share
// the reflective sea, so the sea alone does not tell which level is active.
struct GraphicsCase {
  const char* button;
  int quality;
  SeaWater::Mode sea;
};

TEST(MainMenuGraphics, EachLevelSetsTheEngineTheSeaAndTheStoredQuality) {
  const GraphicsCase cases[] = {
      {"ClickGraphicsFast", 1, SeaWater::Mode::kSimple},
      {"ClickGraphicsMedium", 2, SeaWater::Mode::kReflective},
      {"ClickGraphicsGood", 3, SeaWater::Mode::kReflective},
  };
  for (const GraphicsCase& c : cases) {
    SCOPED_TRACE(c.button);
    // Starting from a stored 3 makes levels 1 and 2 real changes; the last case chooses the level
    // that is already stored and must keep it.
    MenuScene scene({.before_load = [](World& w) { SecurePrefs::SetInt(w, "Quality", 3); }});
    ASSERT_TRUE(scene.driver.Click("ClickSettings"));
    scene.world.StepSeconds(0.5f, kFrame);
    ASSERT_TRUE(scene.driver.Click("ClickSettingsGraphics"));
    // The graphics window blocks the menu for 2 s after it opens; 2.5 s get past that before a
    // level is pressed.
    scene.world.StepSeconds(2.5f, kFrame);
    ASSERT_TRUE(scene.driver.Click(c.button)) << scene.driver.lastError();
    // One press has to reach three places: the engine's setting for now, the stored value for the
    // next start, and the water of the menu's background map.
    EXPECT_EQ(QualitySettings::Of(scene.world).GetQualityLevel(), c.quality);
    EXPECT_EQ(SecurePrefs::GetInt(scene.world, "Quality", 0), c.quality);
    EXPECT_EQ(scene.menu().BackgroundMap->WaterGO->mode(), c.sea);
  }
}

// The stored level goes through the menu's start, which must apply it without the click sound a
// player's own choice makes.
TEST(MainMenuGraphics, TheStartUpAppliesTheStoredLevelSilentlyAndALaterChoiceClicks) {
  MenuScene scene({.before_load = [](World& w) { SecurePrefs::SetInt(w, "Quality", 1); }});
  AudioSource& click = *scene.menu().clickMenuSound;
  EXPECT_EQ(QualitySettings::Of(scene.world).GetQualityLevel(), 1);
  EXPECT_EQ(scene.menu().BackgroundMap->WaterGO->mode(), SeaWater::Mode::kSimple);
  EXPECT_FALSE(click.isPlaying()) << "the start-up's own choice is silent";
  // The silence belongs to the start only. After 3 s the handler is called directly, with no panel
  // opened, so the sound heard can come from no other button.
  scene.world.StepSeconds(3.0f, kFrame);
  scene.menu().ClickGraphicsGood();
  EXPECT_TRUE(click.isPlaying());
}

// Nothing is stored at first, so this also fixes the defaults: both switches on. Each switch is
// pressed twice, because switching back on must restore the layers' own volumes, 0.25 and 0.35,
// and not full volume.
TEST(MainMenuSound, SwitchesStoreTheirStateAndSetTheVolumes) {
  MenuScene scene;
  MainMenu& menu = scene.menu();
  EXPECT_FLOAT_EQ(menu.MusicSound1->volume(), 0.25f);
  EXPECT_FLOAT_EQ(menu.MusicSound2->volume(), 0.35f);
  EXPECT_FLOAT_EQ(menu.MusicSound3->volume(), 0.0f);
  EXPECT_TRUE(scene.Shown("soundon"));
  EXPECT_FALSE(scene.Shown("soundoff"));

  ASSERT_TRUE(scene.driver.Click("soundonoff"));
  // The default passed here is the opposite of the value expected, as in the checks of this kind
  // below. If the key were never written, GetInt would return 1 and the test would fail.
  EXPECT_EQ(scene.prefs->GetInt("Sounds", 1), 0);
  EXPECT_FLOAT_EQ(menu.clickMenuSound->volume(), 0.0f);
  EXPECT_FLOAT_EQ(menu.clickBuySound->volume(), 0.0f);
  EXPECT_TRUE(scene.Shown("soundoff"));
  EXPECT_FALSE(scene.Shown("soundon"));
  ASSERT_TRUE(scene.driver.Click("soundonoff"));
  EXPECT_EQ(scene.prefs->GetInt("Sounds", 0), 1);
  EXPECT_FLOAT_EQ(menu.clickMenuSound->volume(), 1.0f);

  ASSERT_TRUE(scene.driver.Click("Musiconoff"));
  EXPECT_EQ(scene.prefs->GetInt("Musics", 1), 0);
  EXPECT_FLOAT_EQ(menu.MusicSound1->volume(), 0.0f);
  EXPECT_FLOAT_EQ(menu.MusicSound2->volume(), 0.0f);
  EXPECT_TRUE(scene.Shown("musicoff"));
  ASSERT_TRUE(scene.driver.Click("Musiconoff"));
  EXPECT_EQ(scene.prefs->GetInt("Musics", 0), 1);
  EXPECT_FLOAT_EQ(menu.MusicSound1->volume(), 0.25f);
  EXPECT_FLOAT_EQ(menu.MusicSound2->volume(), 0.35f);
  EXPECT_FLOAT_EQ(menu.MusicSound3->volume(), 0.0f) << "the third layer stays silent";
}

// Covers the way back in: a stored 0 must silence the sources and show the "off" icons at the
// start, with no button pressed.
TEST(MainMenuSound, StoredSwitchesAreAppliedAtTheStart) {
  MenuScene scene({.before_load = [](World& w) {
    Preferences::Of(w).SetInt("Sounds", 0);
    Preferences::Of(w).SetInt("Musics", 0);
  }});
  EXPECT_FLOAT_EQ(scene.menu().clickMenuSound->volume(), 0.0f);
  EXPECT_FLOAT_EQ(scene.menu().MusicSound2->volume(), 0.0f);
  EXPECT_TRUE(scene.Shown("soundoff"));
  EXPECT_TRUE(scene.Shown("musicoff"));
}

TEST(MainMenuUpdate, ANewerVersionBlocksTheGuardedButtonsAndTheUpdateButtonOpensTheStore) {
  MenuScene scene({.before_load = [](World& w) {
    // The answer has to be scripted before the menu loads, since the menu asks for the version at
    // its start. The cast holds because MenuScene installs this very transport.
    static_cast<FakeHttpTransport&>(w.System<HttpSystem>().transport())
        .Script("GET", "/version.txt", FakeHttpAnswer::Text(200, "2.1"));
  }});
  scene.world.StepSeconds(0.5f, kFrame);
  ASSERT_TRUE(scene.Shown("UpdateWindow"));
  EXPECT_TRUE(scene.menu().isInAnimation);
  scene.world.StepSeconds(5.0f, kFrame);
  EXPECT_TRUE(scene.menu().isInAnimation) << "nothing clears it in this visit";

  // The update button must work while isInAnimation is set, as it is the one way on that the
  // window offers.
  ASSERT_TRUE(scene.driver.Click("ClickUpdate")) << scene.driver.lastError();
  ASSERT_EQ(scene.device->opened().size(), 1u);
  EXPECT_EQ(scene.device->opened()[0], menu_links::kStorePage);
  // Called directly, the guarded handlers report a refused press by returning false. The 2 s
  // stepped afterwards outlast the battle button's 1.5 s wait, so a battle started in spite of
  // that would show up as another scene.
  EXPECT_FALSE(scene.menu().ClickBattle());
  EXPECT_FALSE(scene.menu().ClickSettingsGraphics());
  EXPECT_FALSE(scene.menu().ClickStartBattle());
  scene.world.StepSeconds(2.0f, kFrame);
  EXPECT_EQ(scene.scene(), "MainMenu");
}

TEST(MainMenuBonus, ACompletedVideoShowsItsBonusInTheSmallWindowOrAsText) {
  for (bool small : {true, false}) {
    SCOPED_TRACE(small ? "small window" : "bonus text");
    MenuScene scene;
    MainMenu& menu = scene.menu();
    // The flag given here decides where the bonus will appear, and it is given before the video
    // reports back. The unfinished report that follows must leave that choice standing for the
    // finished one.
    menu.ClickBonusVideo(small);
    menu.CheckCharacterReward(false, "B");
    EXPECT_EQ(GameData::Of(scene.world).BONUS, -1) << "an unfinished video wins nothing";
    EXPECT_TRUE(scene.world.log().Contains("Closed rewarded from: B -> Completed False"));
    menu.CheckCharacterReward(true, "A");
    // The bonus is read only after a frame has run, not straight after the report.
    scene.world.Step(kFrame);
    EXPECT_TRUE(scene.world.log().Contains("Closed rewarded from: A -> Completed True"));
    const int bonus = GameData::Of(scene.world).BONUS;
    ASSERT_GE(bonus, 0);
    ASSERT_LE(bonus, 8);
    EXPECT_EQ(scene.Shown("BonusVideoSmall"), small);
    if (small) {
      // The window holds one child for each bonus, named 0 to 8, and only the one drawn may be
      // active. A draw of 4, for example, shows ".../BonusVideoSmall/4" and hides the other eight.
      for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(scene.Shown("MainMenu Canvas/BonusVideoSmall/" + std::to_string(i)), i == bonus);
      }
      ASSERT_TRUE(scene.driver.Click("MainMenu Canvas/BonusVideoSmall/Button"));
      // The first press falls into the blocked second. A press that counts removes the window
      // within 1.1 s, as the second one does, so finding it still open after the same time shows
      // the first was dropped.
      scene.world.StepSeconds(1.1f, kFrame);
      EXPECT_TRUE(scene.Shown("BonusVideoSmall")) << "its button is blocked for 1 s";
      ASSERT_TRUE(scene.driver.Click("MainMenu Canvas/BonusVideoSmall/Button"))
          << scene.driver.lastError();
      scene.world.StepSeconds(1.1f, kFrame);
      EXPECT_FALSE(scene.Shown("BonusVideoSmall"));
    } else {
      EXPECT_NE(scene.TextOf("BonusText"), "");
    }
  }
}

// The request only starts the draw: the slot is still -1 right after the call and filled two
// frames later. Once it is filled, asking again must keep the number, and asking for the monthly
// bonus must leave that slot at -1.
TEST(MainMenuBonus, TheYearlyTopTenBonusIsDrawnOnceAFrameLater) {
  MenuScene scene;
  scene.menu().GetYearlyBonus();
  EXPECT_EQ(GameData::Of(scene.world).BONUS_YEARLY, -1);
  scene.world.Step(kFrame);
  scene.world.Step(kFrame);
  const int bonus = GameData::Of(scene.world).BONUS_YEARLY;
  EXPECT_GE(bonus, 0);
  scene.menu().GetYearlyBonus();
  scene.menu().GetMonthlyBonus();
  scene.world.StepFrames(2, kFrame);
  EXPECT_EQ(GameData::Of(scene.world).BONUS_YEARLY, bonus);
  EXPECT_EQ(GameData::Of(scene.world).BONUS_MONTHLY, -1);
}

// Closing the dialog must leave no request to quit behind, and the key must open it again
// afterwards. Quitting is only a flag on the world, which is why the test can still read it after
// the button was pressed.
TEST(MainMenuLeaving, TheBackKeyOpensTheExitDialogAndYesEndsTheApp) {
  MenuScene scene;
  EXPECT_FALSE(scene.Shown("ExitPanel"));
  scene.driver.PressKey(KeyCode::kEscape);
  EXPECT_TRUE(scene.Shown("ExitPanel"));
  ASSERT_TRUE(scene.driver.Click("CloseExitPanel"));
  EXPECT_FALSE(scene.Shown("ExitPanel"));
  EXPECT_FALSE(scene.world.quitRequested());
  scene.driver.PressKey(KeyCode::kEscape);
  ASSERT_TRUE(scene.driver.Click("exitgame"));
  EXPECT_TRUE(scene.world.quitRequested());
}

TEST(MainMenuLinks, TheLinkButtonsReachTheDevicesOpener) {
  MenuScene scene;
  ASSERT_TRUE(scene.driver.Click("rateus"));
  ASSERT_TRUE(scene.driver.Click("moregames"));
  ASSERT_TRUE(scene.driver.Click("ClickSettings"));
  // The policy button is pressed half a second after the settings were opened, to give their panel
  // time to come in.
  scene.world.StepSeconds(0.5f, kFrame);
  ASSERT_TRUE(scene.driver.Click("opepolicyLink")) << scene.driver.lastError();
  // Comparing the whole list checks the order too, and that no press opened a second page.
  EXPECT_EQ(scene.device->opened(),
            (std::vector<std::string>{std::string(menu_links::kStorePage),
                                      std::string(menu_links::kMakerListing),
                                      std::string(menu_links::kPrivacyPolicy)}));
}

}  // namespace
}  // namespace bs::menutest

namespace bs::menutest {
namespace {

// Checks the start with music on and off. The switch works on volume: the three layers keep
// playing and looping when it is off, so they need no restart when it comes back on.
TEST(MainMenuSound, TheMusicLayersTheSeaAndTheRiggingAreTheGamesOwnSoundsAndFollowTheSwitches) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music == 1 ? "music on" : "music off");
    MenuScene scene(
        {.before_load = [music](World& w) { Preferences::Of(w).SetInt("Musics", music); }});
    MainMenu& menu = scene.menu();
    const char* layers[] = {"MenuMusic1", "MenuMusic2", "MenuMusic3"};
    AudioSource* sources[] = {menu.MusicSound1.get(), menu.MusicSound2.get(),
                              menu.MusicSound3.get()};
    for (int i = 0; i < 3; ++i) {
      // The clip is asserted first because the next lines read through it; a source without one
      // ends the test here.
      ASSERT_TRUE(sources[i]->clip()) << layers[i];
      EXPECT_EQ(sources[i]->clip()->name, layers[i]);
      EXPECT_FALSE(sources[i]->clip()->samples.empty()) << "synthesized";
      EXPECT_TRUE(sources[i]->isPlaying());
      EXPECT_TRUE(sources[i]->loop());
    }
    EXPECT_FLOAT_EQ(sources[0]->volume(), music == 1 ? MainMenu::kMusic1Volume : 0.0f);
    EXPECT_FLOAT_EQ(sources[2]->volume(), 0.0f);
    auto* sea = scene.world.Find("OceanSound")->GetComponent<AudioSource>();
    EXPECT_EQ(sea->clip()->name, "SeaAmbience");
    // Unlike the music layers, the sea's source is also disabled when music is off.
    EXPECT_EQ(sea->enabled(), music == 1);
    // With music on, the sea is at 0.1 less 12 percent at this moment, which is 0.088.
    EXPECT_NEAR(sea->volume(), music == 1 ? 0.1f * (1.0f - 0.12f) : 0.0f, 1e-5f);
    auto* rigging = scene.world.Find("RiggingAmbience")->GetComponent<AudioSource>();
    // The rigging starts near silence and reaches 0.3 after about 5 s. The same figures are
    // expected in both rounds, so the music switch must not touch it.
    EXPECT_LT(rigging->volume(), 0.05f) << "fading in";
    scene.world.StepSeconds(5.1f);
    EXPECT_NEAR(rigging->volume(), 0.3f, 0.01f);
  }
}

}  // namespace
}  // namespace bs::menutest
