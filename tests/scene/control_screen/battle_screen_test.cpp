/*
 * Drives the online battle screen as a player would, by clicking named objects, dragging the
 * slider and pressing keys, and then reads the result from the screen, the ship, the camera or the
 * world's shared data. Each test builds its own ScreenScene; with_ship = false leaves the player's
 * ship out, and before_load sets data that must exist before the screen starts. Cases that differ
 * only in their values are parameterised or looped over. The later tests cover leaving the battle,
 * bonuses, sounds, the harpoon switch and the gold that flies to the counter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/control/battle_chat.h"
#include "game/core/game_data.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/effects/choose_attack.h"
#include "game/effects/earned_gold.h"
#include "game/effects/particle_efects.h"
#include "game/ships/scoreboard.h"
#include "game/ships/ship_throttle.h"
#include "game/weapons/gun.h"
#include "tests/scene/control_screen/screen_scene.h"
#include "tests/scene/menus/fake_advert_networks.h"

namespace bs::screentest {
namespace {

// Returns the first gun of the given type found under the ship, or null when there is none.
Gun* Group(ShipController& ship, Gun::GunType type) {
  for (Gun* gun : ship.gameObject().GetComponentsInChildren<Gun>(true)) {
    if (gun->ThisGun == type) return gun;
  }
  return nullptr;
}

// Follows the path from the scoreboard to the Name cell of row 0. The result is null when that
// path does not exist, so callers check it before reading the text.
Text* FirstRowName(ScreenScene& scene) {
  Transform* cell = scene.screen().Scoreboard->transform().Find("0/Name");
  return cell != nullptr ? cell->gameObject().GetComponent<Text>() : nullptr;
}

TEST(BattleScreen, SliderDragSetsTheThrottleTheShipReads) {
  ScreenScene scene;
  ASSERT_TRUE(scene.driver.SetSlider("speedHolder", 0.7f)) << scene.driver.lastError();
  EXPECT_NEAR(scene.screen().speedHolder->value(), 0.7f, 0.01f);
  const ShipThrottle* throttle = scene.world.Find<ShipThrottle>();
  ASSERT_TRUE(throttle);
  // The drag may land up to 0.01 away from 0.7, so the throttle is compared with the value the
  // slider really took and not with the one asked for.
  EXPECT_FLOAT_EQ(throttle->Throttle(), scene.screen().speedHolder->value());
}

struct SpeedCase {
  const char* what;
  float start;
  const char* button;
  int presses;
  float expected;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << c.what;
}

class SpeedButtons : public testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedButtons, StepTheSliderByTwoHundredthsWithinItsRange) {
  const SpeedCase& c = GetParam();
  ScreenScene scene({.with_ship = false});
  // The start value is set directly, so only the button presses that follow are under test.
  scene.screen().speedHolder->SetValue(c.start);
  for (int i = 0; i < c.presses; ++i) {
    ASSERT_TRUE(scene.driver.Click(c.button)) << scene.driver.lastError();
  }
  EXPECT_NEAR(scene.screen().speedHolder->value(), c.expected, 1e-5f);
}

// A press moves the slider by 0.02 and the result is held between 0 and 1. From 0.99 a press would
// give 1.01 and ends at 1; from 0.01 it would give -0.01 and ends at 0. The case with two presses
// shows that the second one changes nothing at the end of the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedButtons,
    testing::Values(SpeedCase{"up from half", 0.5f, "upspeed", 1, 0.52f},
                    SpeedCase{"down from half", 0.5f, "downspeed", 1, 0.48f},
                    SpeedCase{"up at 0.99 stops at full", 0.99f, "upspeed", 1, 1.0f},
                    SpeedCase{"up again at full does nothing", 0.99f, "upspeed", 2, 1.0f},
                    SpeedCase{"down at 0.01 stops at stop", 0.01f, "downspeed", 1, 0.0f},
                    SpeedCase{"down at stop does nothing", 0.0f, "downspeed", 1, 0.0f}),
    [](const testing::TestParamInfo<SpeedCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "up at
      // 0.99 stops at full" becomes "up_at_0_99_stops_at_full". The names must still differ from
      // each other after this replacement.
      std::string name = info.param.what;
      for (char& ch : name) {
        // isalnum has undefined behaviour for negative values other than EOF, and a plain char may
        // be negative, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(BattleScreen, TurnButtonsGiveTheShipAHeadingSixtyDegreesOffTheBow) {
  ScreenScene scene;
  const Transform& ship = scene.ship->transform();
  struct Turn {
    const char* button;
    float angle;
  };
  for (const Turn& turn : {Turn{"gotoright", 60.0f}, Turn{"gotoLeft", -60.0f}}) {
    SCOPED_TRACE(turn.button);
    // The bow direction is turned about the up axis and followed for kTurnDistance from the ship.
    // It is worked out anew before each click, so the left turn is measured from the ship's pose
    // at that moment and not from the heading the right turn set.
    const Vec3 expected =
        ship.position() +
        (Quat::AngleAxis(turn.angle, Vec3::up()) * ship.forward()) * MyCamera::kTurnDistance;
    ASSERT_TRUE(scene.driver.Click(turn.button)) << scene.driver.lastError();
    EXPECT_NEAR(Vec3::Distance(scene.cam->CurrentDirection, expected), 0.0f, 1.0f);
  }
}

TEST(BattleScreen, GunButtonsChooseTheGroupThroughTheShipsHud) {
  ScreenScene scene;
  struct Press {
    const char* button;
    Gun::GunType group;
    const char* shoot_name;
  };
  // The order matters for the button's name: both broadsides turn it into ButtonShortRange, and
  // the deck gun comes last to show that the name changes back to ButtonLongRange.
  for (const Press& press :
       {Press{"ShortRangeLeftBtn", Gun::GunType::LeftGuns, "ButtonShortRange"},
        Press{"ShortRangeRightBtn", Gun::GunType::RightGuns, "ButtonShortRange"},
        Press{"LongRangBtn", Gun::GunType::LongRangeGun, "ButtonLongRange"}}) {
    SCOPED_TRACE(press.button);
    ASSERT_TRUE(scene.driver.Click(press.button)) << scene.driver.lastError();
    EXPECT_EQ(MyCamera::ActiveGun(scene.world).get(), Group(*scene.ship, press.group));
    EXPECT_EQ(scene.screen().ShootBtn->name(), press.shoot_name);
  }
}

TEST(BattleScreen, GunButtonsAreIgnoredWhileThePingIsTooHigh) {
  ScreenScene scene;
  Gun* deck = Group(*scene.ship, Gun::GunType::LongRangeGun);
  // The deck gun is the active one at the start, which is what lets the next check tell a refused
  // choice from an accepted one.
  ASSERT_EQ(MyCamera::ActiveGun(scene.world).get(), deck);
  scene.screen().SetPing(1200);
  // The click itself still succeeds at a ping of 1200; only the choice of gun is refused. The same
  // click at 80 then goes through, so the refusal does not last.
  ASSERT_TRUE(scene.driver.Click("ShortRangeLeftBtn")) << scene.driver.lastError();
  EXPECT_EQ(MyCamera::ActiveGun(scene.world).get(), deck);
  scene.screen().SetPing(80);
  ASSERT_TRUE(scene.driver.Click("ShortRangeLeftBtn")) << scene.driver.lastError();
  EXPECT_EQ(MyCamera::ActiveGun(scene.world).get(), Group(*scene.ship, Gun::GunType::LeftGuns));
}

TEST(BattleScreen, ShootButtonFiresTheActiveBroadside) {
  ScreenScene scene;
  ASSERT_TRUE(scene.driver.Click("ShortRangeRightBtn"));
  Gun* right = Group(*scene.ship, Gun::GunType::RightGuns);
  ASSERT_NE(right, nullptr);
  // The gun must be ready beforehand, or the false flag after the click would not prove that a
  // shot was fired.
  ASSERT_TRUE(right->gunShootTimes.front().IsReady);
  // Choosing a broadside has renamed the shoot button, so it has to be clicked under its new name.
  ASSERT_TRUE(scene.driver.Click("ButtonShortRange")) << scene.driver.lastError();
  EXPECT_FALSE(right->gunShootTimes.front().IsReady);
}

TEST(BattleScreen, GameInfoOpensWithTheScoreboardAndClosesBackToTheButtons) {
  ScreenScene scene;
  // Takes the place of the battle chat and only counts how often it is told to close.
  struct CountingChat final : BattleChat {
    int closed = 0;
    void CloseChat() override { ++closed; }
  };
  // The chat has to be registered before the first click, because opening the panel is what closes
  // it. The service belongs to the world, so the test keeps just a reference to its counter, valid
  // while the scene lives.
  int& chat_closed = scene.world.services().Emplace<BattleChat, CountingChat>().closed;
  // The ship's name in its stats and the player's name in GameData are set alike, so that the
  // first row can be expected in the OwnRowText form.
  GameData::Of(scene.world).MY_SHIP_NAME = "Captain Reed";
  scene.ship->GetComponent<ShipGameStats>()->SetName("Captain Reed");

  ASSERT_TRUE(scene.driver.Click("ClickCallGameInfo")) << scene.driver.lastError();
  EXPECT_TRUE(scene.Shown("GameInfo"));
  EXPECT_FALSE(scene.Shown("BattleButtons"));
  EXPECT_EQ(chat_closed, 1);
  Text* first_name = FirstRowName(scene);
  ASSERT_NE(first_name, nullptr);
  EXPECT_EQ(first_name->text(), OwnRowText("Captain Reed"));

  ASSERT_TRUE(scene.driver.Click("ClickCallGameInfo")) << scene.driver.lastError();
  EXPECT_FALSE(scene.Shown("GameInfo"));
  EXPECT_TRUE(scene.Shown("BattleButtons"));
}

TEST(BattleScreen, ScoreboardRanksEveryShipByPointsAndMarksTheOwnRow) {
  ScreenScene scene;
  GameData& data = GameData::Of(scene.world);
  data.MY_SHIP_NAME = "Captain Reed";
  struct Entry {
    const char* name;
    int points;
  };
  scene.ship->GetComponent<ShipGameStats>()->SetName("Captain Reed");
  scene.ship->GetComponent<ShipGameStats>()->SetPoints(40);
  const Entry others[] = {{"Ada", 75}, {"Bo", 10}};
  // Each added ship is placed 120 units further along x, so that the ships do not start on top of
  // one another.
  float x = 120.0f;
  for (const Entry& other : others) {
    GameObject* ai = scene.net->InstantiateRoomObject("AI_nina", {x, 0, 0}, Quat::Identity(), 0);
    ASSERT_NE(ai, nullptr);
    x += 120.0f;
    ai->GetComponent<ShipGameStats>()->SetName(other.name);
    ai->GetComponent<ShipGameStats>()->SetPoints(other.points);
  }
  scene.world.Step(kFrame);
  ASSERT_TRUE(scene.driver.Click("ClickCallGameInfo"));
  // With 75, 40 and 10 points the order is Ada, the player, Bo, which differs from the order in
  // which the ships were made. The seven entries not listed are empty strings, so the unused rows
  // must have blank names.
  const std::string expected[10] = {"Ada", OwnRowText("Captain Reed"), "Bo"};
  for (int row = 0; row < 10; ++row) {
    SCOPED_TRACE(row);
    Transform* cell = scene.screen().Scoreboard->transform().Find(std::to_string(row) + "/Name");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gameObject().GetComponent<Text>()->text(), expected[row]);
  }
}

// With next_map set, the panel is opened by the countdown to the next map; otherwise it is opened
// by the info button. In both cases the info button closes it.
struct InfoCloseCase {
  const char* what;
  bool ship_in_play;
  bool next_map;
  bool buttons_back;
};

void PrintTo(const InfoCloseCase& c, std::ostream* os) {
  *os << c.what;
}

class GameInfoClose : public testing::TestWithParam<InfoCloseCase> {};

TEST_P(GameInfoClose, BringsTheButtonsBackOnlyForAShipInPlayDuringAMap) {
  const InfoCloseCase& c = GetParam();
  ScreenScene scene;
  // An inactive ship object stands for a ship that has been sunk.
  if (!c.ship_in_play) scene.ship->gameObject().SetActive(false);
  if (c.next_map) {
    scene.screen().ShowNextMapTime();
  } else {
    ASSERT_TRUE(scene.driver.Click("ClickCallGameInfo"));
  }
  ASSERT_TRUE(scene.Shown("GameInfo"));
  ASSERT_TRUE(scene.driver.Click("ClickCallGameInfo"));
  EXPECT_FALSE(scene.Shown("GameInfo"));
  EXPECT_EQ(scene.Shown("BattleButtons"), c.buttons_back);
}

// The last case keeps its ship in play and still expects no buttons, so the countdown alone is
// enough to hold them back.
INSTANTIATE_TEST_SUITE_P(Cases, GameInfoClose,
                         testing::Values(InfoCloseCase{"ShipInPlay", true, false, true},
                                         InfoCloseCase{"ShipSunk", false, false, false},
                                         InfoCloseCase{"NextMapCountdown", true, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(BattleScreen, GameInfoWithoutAShipShowsNoScoreAndNoButtons) {
  ScreenScene scene({.with_ship = false});
  ASSERT_TRUE(scene.driver.Click("ClickCallGameInfo"));
  EXPECT_TRUE(scene.Shown("GameInfo"));
  ASSERT_NE(FirstRowName(scene), nullptr);
  // Without a ship in the scene the row still exists, but its name is blank.
  EXPECT_EQ(FirstRowName(scene)->text(), "");
  ASSERT_TRUE(scene.driver.Click("ClickCallGameInfo"));
  EXPECT_FALSE(scene.Shown("BattleButtons"));
}

TEST(BattleScreen, MapTimeAndNextMapViewsSwapThePanelsTexts) {
  ScreenScene scene({.with_ship = false});
  UI_Battle& screen = scene.screen();
  screen.SetMapTime(545.0f);
  // 545 seconds are 9 minutes and 5 seconds, and the seconds are padded to two digits. The colour
  // is measured against 600 seconds: green is 545 / 600, about 0.91, and red is the rest, about
  // 0.09, so the text reddens as the time runs out.
  EXPECT_EQ(screen.MapTimeValue->text(), "9:05");
  EXPECT_NEAR(screen.MapTimeValue->color().r, 1.0f - 545.0f / 600.0f, 1e-5f);
  EXPECT_NEAR(screen.MapTimeValue->color().g, 545.0f / 600.0f, 1e-5f);

  screen.ShowNextMapTime();
  screen.SetNextMapTime(65.0f);
  EXPECT_TRUE(screen.isNextMap);
  EXPECT_TRUE(scene.Shown("GameInfo"));
  EXPECT_FALSE(scene.Shown("BattleButtons"));
  EXPECT_TRUE(scene.Shown("GameInfoNextMapTime"));
  EXPECT_EQ(screen.GameInfoNextMapTime->text(), "NEXT MAP IN: 1:05");
  // The next-map view hides these four objects, and ShowMapTime below has to bring the same four
  // back.
  for (const char* hidden : {"GameInfoPing", "NetPing", "GameInfoTime", "MapTimeValue"}) {
    EXPECT_FALSE(scene.Shown(hidden)) << hidden;
  }

  screen.ShowMapTime();
  EXPECT_FALSE(screen.isNextMap);
  EXPECT_FALSE(scene.Shown("GameInfoNextMapTime"));
  for (const char* shown : {"GameInfoPing", "NetPing", "GameInfoTime", "MapTimeValue"}) {
    EXPECT_TRUE(scene.Shown(shown)) << shown;
  }
}

// Red is the ping divided by 1000 and held at 1, and green is what remains: 250 gives 0.25 and
// 0.75, while 1600 gives 1 and 0.
struct PingCase {
  int ping;
  float red;
  bool warning;
};

TEST(BattleScreen, PingColourRunsGreenToRedAndFromOneSecondTheConnectionIsUnusable) {
  ScreenScene scene({.with_ship = false});
  UI_Battle& screen = scene.screen();
  GameData& data = GameData::Of(scene.world);
  // All the cases run on one screen, so their order counts. 999 and 1000 lie on either side of the
  // limit, and the 120 after 1600 shows that the warning goes away and the connection counts as
  // usable again.
  for (const PingCase& c :
       {PingCase{0, 0.0f, false}, PingCase{250, 0.25f, false}, PingCase{999, 0.999f, false},
        PingCase{1000, 1.0f, true}, PingCase{1600, 1.0f, true}, PingCase{120, 0.12f, false}}) {
    SCOPED_TRACE(c.ping);
    screen.SetPing(c.ping);
    EXPECT_EQ(screen.NetPing->text(), std::to_string(c.ping));
    EXPECT_NEAR(screen.NetPing->color().r, c.red, 1e-5f);
    EXPECT_NEAR(screen.NetPing->color().g, 1.0f - c.red, 1e-5f);
    EXPECT_EQ(scene.Shown("PingIsToHigh"), c.warning);
    EXPECT_EQ(data.IS_CONNECTION_OK, !c.warning);
  }
}

TEST(BattleScreen, BackKeyTwiceOpensAndClosesTheLeaveDialog) {
  ScreenScene scene({.with_ship = false});
  scene.driver.PressKey(KeyCode::kEscape);
  EXPECT_TRUE(scene.Shown("LeaveTheGame"));
  scene.driver.PressKey(KeyCode::kEscape);
  EXPECT_FALSE(scene.Shown("LeaveTheGame"));
}

TEST(BattleScreen, LeavingCoversTheScreenAsksForAnAdvertAtHalfASecondAndLoadsTheMenu) {
  ScreenScene scene;
  adtest::FakeAdverts fake(scene.world);
  scene.world.StepFrames(1, World::kDefaultFrameTime);
  // Asking for an interstitial that network A has not loaded asks A to load one.
  struct Requests {
    const adtest::FakeAdverts& fake;
    int start;
    int interstitialRequests() const { return fake.a->interstitial_requests - start; }
  } adverts{fake, fake.a->interstitial_requests};
  ASSERT_TRUE(scene.driver.Click("ClickLeaveTheGame"));
  ASSERT_TRUE(scene.driver.Click("ClickLeaveTheGameYes")) << scene.driver.lastError();
  // The connection is dropped as soon as Yes is clicked, while the cover is still on the screen
  // and the battle scene is still loaded.
  EXPECT_EQ(scene.net->state(), net::NetworkService::State::kDisconnected);
  EXPECT_TRUE(scene.Shown("LoadingAd"));

  // At 0.4 s the cover is up and nothing has been asked for. At 0.55 s the cover is gone and one
  // request is made, with BattleMap still active. By 0.75 s scene 0 is active, and the count is
  // still one.
  scene.world.StepSeconds(0.4f);
  EXPECT_TRUE(scene.Shown("LoadingAd"));
  EXPECT_EQ(adverts.interstitialRequests(), 0);
  scene.world.StepSeconds(0.15f);
  EXPECT_FALSE(scene.Shown("LoadingAd"));
  EXPECT_EQ(adverts.interstitialRequests(), 1);
  EXPECT_EQ(scene.world.scenes().activeSceneName(), "BattleMap");
  scene.world.StepSeconds(0.2f);
  EXPECT_EQ(scene.world.scenes().activeSceneIndex(), 0);
  EXPECT_EQ(adverts.interstitialRequests(), 1);
}

// no_then_leave_button answers No to the first dialog and opens it again with the ordinary leave
// button before Yes is clicked.
struct SkipCase {
  const char* what;
  bool skip;
  bool no_then_leave_button;
  int tutorial;
};

void PrintTo(const SkipCase& c, std::ostream* os) {
  *os << c.what;
}

class LeaveFromTutorial : public testing::TestWithParam<SkipCase> {};

// Skip is remembered only until the dialog is answered. In the middle case No drops it, so the Yes
// that follows the leave button counts as an ordinary leave and the preference stays at 0.
TEST_P(LeaveFromTutorial, MarksTheTutorialDoneOnlyWhenYesFollowsSkip) {
  const SkipCase& c = GetParam();
  ScreenScene scene({.with_ship = false, .skip_button = true});
  ASSERT_TRUE(scene.driver.Click(c.skip ? "Skip" : "ClickLeaveTheGame"));
  if (c.no_then_leave_button) {
    ASSERT_TRUE(scene.driver.Click("ClickLeaveTheGameNo"));
    EXPECT_FALSE(scene.Shown("LeaveTheGame"));
    ASSERT_TRUE(scene.driver.Click("ClickLeaveTheGame"));
  }
  ASSERT_TRUE(scene.driver.Click("ClickLeaveTheGameYes")) << scene.driver.lastError();
  // The default of 0 makes a preference that was never written read the same as an unfinished
  // tutorial.
  EXPECT_EQ(Preferences::Of(scene.world).GetInt(pref_keys::kTutorial.name, 0), c.tutorial);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveFromTutorial,
                         testing::Values(SkipCase{"SkipThenYes", true, false, 1},
                                         SkipCase{"SkipNoThenLeaveAndYes", true, true, 0},
                                         SkipCase{"LeaveButtonThenYes", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// -1 stands for no bonus of that kind. A match bonus of 0 is in force and shows the panel, but it
// has no icon, so all three groups stay hidden.
struct BonusCase {
  const char* what;
  int bonus, yearly, monthly;
  bool panel;
  const char* icons[3];  // yearly, match, monthly; nullptr = group hidden
};

void PrintTo(const BonusCase& c, std::ostream* os) {
  *os << c.what;
}

class BonusIcons : public testing::TestWithParam<BonusCase> {};

TEST_P(BonusIcons, ShowTheGroupsAndIconsOfTheBonusesInForce) {
  const BonusCase& c = GetParam();
  ScreenScene scene({.with_ship = false, .before_load = [&c](World& w) {
                       GameData& data = GameData::Of(w);
                       data.BONUS = c.bonus;
                       data.BONUS_YEARLY = c.yearly;
                       data.BONUS_MONTHLY = c.monthly;
                     }});
  EXPECT_EQ(scene.Shown("Bonuses"), c.panel);
  // The order must match both the icons array of the case and the screen's Bonuses array, since
  // one index is used for all three.
  const char* groups[3] = {"YearlyBonus", "MatchBonus", "MonthlyBonus"};
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(groups[g]);
    EXPECT_EQ(scene.Shown(groups[g]), c.icons[g] != nullptr);
    for (int n = 1; n <= 8; ++n) {
      const std::string icon = std::string(groups[g]) + "/" + std::to_string(n);
      // The icons are called 1 to 8 in each group, so they are looked up under their own group and
      // not by name in the whole world.
      Transform* found = scene.screen().Bonuses[g]->transform().Find(std::to_string(n));
      GameObject* object = found != nullptr ? &found->gameObject() : nullptr;
      ASSERT_NE(object, nullptr) << icon;
      const bool expected = c.icons[g] != nullptr && std::to_string(n) == c.icons[g];
      // Looking at the hierarchy makes an icon count as hidden when its group is hidden, and in a
      // shown group exactly one of the eight may be visible.
      EXPECT_EQ(object->activeInHierarchy(), expected) << icon;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BonusIcons,
    testing::Values(
        BonusCase{"None", -1, -1, -1, false, {nullptr, nullptr, nullptr}},
        BonusCase{"SpeedBonusAloneShowsAnEmptyPanel", 0, -1, -1, true, {nullptr, nullptr, nullptr}},
        BonusCase{"YearlyThree", -1, 3, -1, true, {"3", nullptr, nullptr}},
        BonusCase{"MatchFiveAndMonthlyEight", 5, -1, 8, true, {nullptr, "5", "8"}},
        BonusCase{"AllThree", 1, 2, 7, true, {"2", "1", "7"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BattleScreen, GunsTakeTheirReloadIndicatorsFromTheScreen) {
  ScreenScene scene;
  UI_Battle& screen = scene.screen();
  EXPECT_EQ(Group(*scene.ship, Gun::GunType::LongRangeGun)->shootIndicator.get(),
            screen.LongRangShootIndicator.get());
  EXPECT_EQ(Group(*scene.ship, Gun::GunType::LeftGuns)->shootIndicator.get(),
            screen.ShortRangeLeftShootIndicator.get());
  EXPECT_EQ(Group(*scene.ship, Gun::GunType::RightGuns)->shootIndicator.get(),
            screen.ShortRangeRightShootIndicator.get());
}

TEST(BattleScreen, ClickSoundFollowsThePlayersSoundSwitch) {
  struct Case {
    std::optional<int> sounds;
    float volume;
  };
  // Only a stored 1 turns the sound on, at volume 0.6. A missing value, 0 and 2 all leave it
  // silent. Each case needs its own scene because the preference is written before the load.
  for (const Case& c : {Case{std::nullopt, 0.0f}, Case{1, 0.6f}, Case{0, 0.0f}, Case{2, 0.0f}}) {
    SCOPED_TRACE(c.sounds.value_or(-1));
    ScreenScene scene({.with_ship = false, .before_load = [&c](World& w) {
                         if (c.sounds)
                           Preferences::Of(w).SetInt(pref_keys::kSounds.name, *c.sounds);
                       }});
    EXPECT_FLOAT_EQ(scene.screen().ClickButtonSound->volume(), c.volume);
  }
}

TEST(BattleScreen, HarpoonControlsChooseTheDeckGunsBall) {
  ScreenScene scene({.with_ship = false});
  scene.world.CreateObject("Attack")->AddComponent<ChooseAttack>();
  // A frame is run so that the new component has started before instance() is asked for it.
  scene.world.Step(kFrame);
  ChooseAttack* attack = ChooseAttack::instance(scene.world);
  ASSERT_NE(attack, nullptr);
  scene.screen().SetHarpoon();
  EXPECT_EQ(attack->attackNo, ChooseAttack::kHarpoon);
  scene.screen().RemoveHarpoon();
  EXPECT_EQ(attack->attackNo, ChooseAttack::kBall);
}

TEST(BattleScreen, FirstScreenOfASceneKeepsTheSharedPlace) {
  ScreenScene scene({.with_ship = false});
  UI_Battle* first = &scene.screen();
  GameObject* other = scene.world.CreateObject("Other Scripts");
  BuildBattleScreen(scene.world, *other);
  scene.world.Step(kFrame);
  // A second screen built in the same world must not replace the first, or callers of instance()
  // would start talking to a different screen.
  EXPECT_EQ(UI_Battle::instance(scene.world), first);
}

TEST(BattleScreenGold, BattleGoldFliesToTheGoldCounterWhichPulsesAndCreditsItOnce) {
  for (bool level : {false, true}) {
    SCOPED_TRACE(level ? "level screen" : "battle screen");
    ScreenScene scene({.level_screen = level, .with_ship = false});
    ParticleEfects* pool = ParticleEfects::Instance(scene.world);
    ASSERT_NE(pool, nullptr);
    ASSERT_FALSE(pool->GoldsToGet.empty()) << "the screen gives the scene its gold figures";
    EarnedGold* gold = pool->GetGoldToGet();
    ASSERT_NE(gold, nullptr);
    const Vec3 counter = scene.world.Find("Gold")->transform().position();
    EXPECT_EQ(gold->endPos, counter);
    // The balance is noted before the flight, so the exact difference of 40 shows that the gold
    // was credited once and not twice.
    const int before = PlayerStats::ZLATO(scene.world);
    gold->StartAnimation({640, 360, 0}, 40);
    // The step has to outlast the flight, because the credit, the return to the pool and the
    // counter's pulse are all checked after it.
    scene.world.StepSeconds(2.1f);
    EXPECT_EQ(PlayerStats::ZLATO(scene.world), before + 40);
    EXPECT_TRUE(GameData::Of(scene.world).IsSaveScore);
    EXPECT_FALSE(gold->gameObject().activeSelf()) << "back in the pool";
    auto* pulse = scene.world.Find("Gold")->GetComponent<Animator>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->IsInState("EarnGoldAnim"));
  }
}

}  // namespace
}  // namespace bs::screentest
