/*
 * Opens the controls screen from the main menu and checks how the four fire buttons and two
 * sliders are placed, changed and stored. The fixture walks through the settings to the screen
 * before each test; the tests then compare what is on screen with what the secure preferences
 * hold.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game/data/secure_prefs.h"
#include "game/menus/main_menu_ship.h"
#include "tests/scene/menus/menu_scene.h"

namespace bs::menutest {
namespace {

class ControlsScreen : public ::testing::Test {
 protected:
  // The waits let each panel come up before the next click or check.
  void SetUp() override {
    ASSERT_TRUE(scene_.driver.Click("ClickSettings"));
    scene_.world.StepSeconds(0.5f, kFrame);
    ASSERT_TRUE(scene_.driver.Click("ClickGameButtons")) << scene_.driver.lastError();
    scene_.world.StepSeconds(1.6f, kFrame);
    ASSERT_TRUE(scene_.Shown("ControlsScreen"));
  }

  RectTransform& Button(std::string_view name) {
    return *scene_.world.Find(std::string("MainMenu Canvas/ControlsScreen/") + std::string(name))
                ->GetComponent<RectTransform>();
  }
  // A missing key reads as -1, which the slider test uses to show that nothing is stored yet.
  float Stored(const std::string& key) { return SecurePrefs::GetFloat(scene_.world, key, -1.0f); }

  MenuScene scene_;
};

TEST_F(ControlsScreen, TheFirstVisitPutsTheButtonsOnTheBottomRowAndStoresTheirPlaces) {
  struct Place {
    const char* name;
    float x;
  };
  const Place places[] = {
      {"ButtonLongRange", -580},
      {"ShortRangeRightBtn", 580},
      {"LongRangBtn", 460},
      {"ShortRangeLeftBtn", 340},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    EXPECT_FLOAT_EQ(Button(p.name).anchoredPosition().x, p.x);
    EXPECT_FLOAT_EQ(Button(p.name).anchoredPosition().y, -300);
    EXPECT_FLOAT_EQ(Stored(std::string(p.name) + "x"), p.x);
    EXPECT_FLOAT_EQ(Stored(std::string(p.name) + "y"), -300);
  }
}

TEST_F(ControlsScreen, ADraggedButtonStopsAtTheCanvasEdgeAndItsPlaceIsStored) {
  // From 460 a drag of 400 would reach 860, so x stops at 580; y goes from -300 up by 300 to about
  // 0.
  ASSERT_TRUE(scene_.driver.Drag("LongRangBtn", {400, 300}, 8)) << scene_.driver.lastError();
  EXPECT_FLOAT_EQ(Button("LongRangBtn").anchoredPosition().x, 580);
  EXPECT_FLOAT_EQ(Stored("LongRangBtnx"), 580);
  EXPECT_NEAR(Stored("LongRangBtny"), 0, 1.0f);
}

TEST_F(ControlsScreen, TheSizeSliderScalesAllFourButtonsAndStoresOnlyWhenLetGo) {
  ASSERT_TRUE(scene_.driver.PressDown("SliderSize")) << scene_.driver.lastError();
  // Dividing by the unscaled width of 120 gives the scale that is stored on release.
  const float shown = Button("ButtonLongRange").size().x / 120.0f;
  EXPECT_NEAR(shown, 1.05f, 0.02f);
  EXPECT_FLOAT_EQ(Button("ShortRangeLeftBtn").size().x, Button("ButtonLongRange").size().x);
  EXPECT_FLOAT_EQ(Stored("BTN_SIZE"), -1.0f) << "nothing stored while the slider is held";
  scene_.driver.Release();
  EXPECT_NEAR(Stored("BTN_SIZE"), shown, 1e-4f);
}

TEST_F(ControlsScreen, TheSensitivityIsStoredAtOnceAndTheShowcaseTakesItWhenLetGo) {
  MainMenuShip* ship = scene_.world.Find("Etruscan")->GetComponent<MainMenuShip>();
  ASSERT_TRUE(scene_.driver.PressDown("AimSensitivity"));
  const float stored = Stored("AIM_SENSITIVITY");
  EXPECT_NEAR(stored, 1.65f, 0.05f);
  // The preference has already changed, but the ship keeps its old value until the slider is
  // released.
  EXPECT_FLOAT_EQ(ship->Sensitivity, 1.0f);
  scene_.driver.Release();
  EXPECT_FLOAT_EQ(ship->Sensitivity, stored);
}

}  // namespace
}  // namespace bs::menutest
