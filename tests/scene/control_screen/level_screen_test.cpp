/*
 * Checks the level screen, mostly where it differs from the battle screen: turn buttons that shift
 * the heading along the world's x axis, a Yes that goes home without an advert, and the Restart
 * and Home buttons. Each test builds its scene from Level() and works the controls by name. The
 * leaving tests read the active scene index and the network's room state straight after the click.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/ui/slider.h"
#include "game/ships/ship_throttle.h"
#include "tests/scene/control_screen/screen_scene.h"
#include "tests/scene/menus/fake_advert_networks.h"

namespace bs::screentest {
namespace {

ScreenSetup Level() {
  ScreenSetup setup;
  setup.level_screen = true;
  return setup;
}

TEST(LevelScreen, TurnButtonsMoveTheHeadingPointAcrossTheWorldsXAxis) {
  ScreenScene scene(Level());
  struct Turn {
    const char* button;
    float dx;
  };
  for (const Turn& turn : {Turn{"gotoright", -15.0f}, Turn{"gotoLeft", 15.0f}}) {
    SCOPED_TRACE(turn.button);
    // The point ahead of the ship is read again before each click, so the shifts of -15 and 15 do
    // not add up.
    const Vec3 ahead = scene.ship->DirectionForward->transform().position();
    ASSERT_TRUE(scene.driver.Click(turn.button)) << scene.driver.lastError();
    EXPECT_NEAR(Vec3::Distance(scene.cam->CurrentDirection, ahead + Vec3{turn.dx, 0, 0}), 0.0f,
                1e-3f);
  }
}

TEST(LevelScreen, ItsSliderIsTheThrottleAndStepsLikeTheOnlineOne) {
  ScreenScene scene(Level());
  Slider& slider = *scene.level().speedHolder;
  slider.SetValue(0.99f);
  ASSERT_TRUE(scene.driver.Click("upspeed"));
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  slider.SetValue(0.01f);
  ASSERT_TRUE(scene.driver.Click("downspeed"));
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
  ASSERT_TRUE(scene.driver.SetSlider("speedHolder", 0.3f));
  EXPECT_FLOAT_EQ(scene.world.Get<ShipThrottle>().Throttle(), slider.value());
}

TEST(LevelScreen, BackKeyTogglesTheDialogAndYesGoesHomeAtOnceWithoutAnAdvert) {
  ScreenScene scene(Level());
  adtest::FakeAdverts fake(scene.world);
  scene.world.StepFrames(1, World::kDefaultFrameTime);
  // The count is taken after a frame has run, so requests made while the networks start up are not
  // charged to the leave button.
  const int requests_before = fake.a->interstitial_requests;
  scene.driver.PressKey(KeyCode::kEscape);
  EXPECT_TRUE(scene.Shown("LeaveTheGame"));
  scene.driver.PressKey(KeyCode::kEscape);
  EXPECT_FALSE(scene.Shown("LeaveTheGame"));
  // Two presses have opened and closed the dialog; the third opens it again so that Yes can be
  // clicked.
  scene.driver.PressKey(KeyCode::kEscape);
  ASSERT_TRUE(scene.driver.Click("ClickLeaveTheGameYes")) << scene.driver.lastError();
  EXPECT_EQ(scene.world.scenes().activeSceneIndex(), 0);
  EXPECT_FALSE(scene.net->inRoom());
  EXPECT_EQ(fake.a->interstitial_requests - requests_before, 0);
}

TEST(LevelScreen, RestartReloadsTheLevelAndHomeLoadsTheMenu) {
  ScreenScene scene(Level());
  // A reload ends in the same scene index, 3, so only a new instance id proves that the controller
  // was built again.
  const std::uint64_t before = scene.level().instanceId();
  ASSERT_TRUE(scene.driver.Click("Restart")) << scene.driver.lastError();
  EXPECT_EQ(scene.world.scenes().activeSceneIndex(), 3);
  EXPECT_FALSE(scene.net->inRoom());
  scene.world.Step(kFrame);
  ASSERT_NE(NewUi_Controller::instance(scene.world), nullptr);
  EXPECT_NE(NewUi_Controller::instance(scene.world)->instanceId(), before);
  ASSERT_TRUE(scene.driver.Click("Home")) << scene.driver.lastError();
  EXPECT_EQ(scene.world.scenes().activeSceneIndex(), 0);
}

}  // namespace
}  // namespace bs::screentest
