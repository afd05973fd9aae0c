/*
 * Exercises the driver that lets tests work the UI as a player would, finding widgets by name and
 * pressing, dragging or typing on them. Each test builds its widgets in the fixture's world, runs
 * one or more driver actions and then checks both the driver's result and the widget's state. The
 * two can differ: a press can succeed without any listener running. When an action fails,
 * lastError() names the widget at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test_driver.h"
#include "tests/unit/engine_ui/ui_test_world.h"

namespace bs {
namespace {

// A button copy on a controls screen that follows the finger and remembers where it was left.
class FollowFinger : public Component, public IDragHandler, public IEndDragHandler {
 public:
  void OnDrag(PointerEventData& data) override {
    GetComponent<RectTransform>()->SetScreenPosition(data.position);
  }
  void OnEndDrag(PointerEventData&) override {
    // Stored relative to the anchor, not in screen pixels, which is why the drag test expects
    // {200, -100} here but {840, 260} on the screen.
    stored = GetComponent<RectTransform>()->anchoredPosition();
  }
  // Starts far from the drag test's end point, so a matching value proves that OnEndDrag ran.
  Vec2 stored{9999, 9999};
};

class UiTestDriverTest : public ::testing::Test {
 protected:
  UiTestDriverTest() : driver(ui.world) {}

  // Must stay declared before driver: members are built in declaration order, and the driver takes
  // ui.world in its constructor.
  testing::UiTestWorld ui;
  UiTestDriver driver;
};

TEST_F(UiTestDriverTest, ClicksAButtonByName) {
  int clicks = 0;
  ui::CreateButton(ui.world, "ClickLeaveTheGame", ui.root, "LEAVE", {300, 200}, {120, 50})
      ->onClick()
      .AddListener([&] { ++clicks; });
  EXPECT_TRUE(driver.Click("ClickLeaveTheGame"));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(driver.Click("NoSuchButton"));
  EXPECT_NE(driver.lastError().find("NoSuchButton"), std::string::npos);
}

TEST_F(UiTestDriverTest, RefusesToClickACoveredButton) {
  int clicks = 0;
  ui::CreateButton(ui.world, "LongRangBtn", ui.root, "GUN", {}, {120, 50})
      ->onClick()
      .AddListener([&] { ++clicks; });
  // Created after the button under the same parent, so this full-screen image lies on top and
  // takes the press. The error names the covering object, not just the button.
  ui::CreateImage(ui.world, "LoadingAd", ui.root, {}, {1280, 720});
  EXPECT_FALSE(driver.Click("LongRangBtn"));
  EXPECT_NE(driver.lastError().find("LoadingAd"), std::string::npos);
  ui.world.Find("LoadingAd")->SetActive(false);
  EXPECT_TRUE(driver.Click("LongRangBtn"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTestDriverTest, DragsAWidgetAndItStaysWhereTheFingerLeftIt) {
  Button* button = ui::CreateButton(ui.world, "ShortRangeLeftBtn", ui.root, "L", {}, {100, 100});
  auto* follow = button->gameObject().AddComponent<FollowFinger>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  ASSERT_TRUE(driver.Drag("ShortRangeLeftBtn", {200, -100}));
  EXPECT_EQ(follow->stored, (Vec2{200, -100}));
  // The button starts at the screen centre, {640, 360}, and the drag adds {200, -100}.
  EXPECT_EQ(button->GetComponent<RectTransform>()->screenRect().center(), (Vec2{840, 260}));
  // The finger came up on the moved button, so the press also counts as a click.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTestDriverTest, MovesASliderTypesIntoAFieldAndChoosesAnOption) {
  Slider* slider =
      ui::CreateSlider(ui.world, "SliderSize", ui.root, {0, 200}, {400, 40}, 0.5f, 2.0f, 1.0f);
  InputField* field = ui::CreateInputField(ui.world, "ImeInput", ui.root, {0, 0}, {300, 50});
  std::string entered;
  field->onEndEdit().AddListener([&](std::string t) { entered = t; });
  Dropdown* quality = ui::CreateDropdown(ui.world, "qualitydropdown", ui.root,
                                         {"FAST", "MEDIUM", "GOOD"}, {0, -200}, {200, 40});

  ASSERT_TRUE(driver.SetSlider("SliderSize", 1.5f));
  EXPECT_NEAR(slider->value(), 1.5f, 1e-3f);

  // Type also finishes the edit, so onEndEdit has fired and the field has lost focus by the time
  // it returns.
  ASSERT_TRUE(driver.Type("ImeInput", "captain"));
  EXPECT_EQ(entered, "captain");
  EXPECT_FALSE(field->isFocused());

  ASSERT_TRUE(driver.ChooseOption("qualitydropdown", 2)) << driver.lastError();
  EXPECT_EQ(quality->value(), 2);
  EXPECT_FALSE(quality->isExpanded());
  // The dropdown counts as closed at once, but its list object is only expected to be gone after
  // further frames.
  driver.Frames();
  EXPECT_EQ(ui.world.Find("Dropdown List"), nullptr);
}

TEST_F(UiTestDriverTest, OpenListClosesWhenThePlayerPressesBesideIt) {
  Dropdown* quality =
      ui::CreateDropdown(ui.world, "qualitydropdown", ui.root, {"FAST", "GOOD"}, {0, 0}, {200, 40});
  int clicks = 0;
  ui::CreateButton(ui.world, "Behind", ui.root, "X", {400, 0}, {100, 100})
      ->onClick()
      .AddListener([&] { ++clicks; });
  ASSERT_TRUE(driver.Click("qualitydropdown"));
  EXPECT_TRUE(quality->isExpanded());
  // While the list is open it keeps presses from everything else. The tap on Behind is used up
  // closing the list, so the button gets no click and the value stays 0.
  EXPECT_FALSE(driver.IsPressable("Behind"));
  driver.TapAt(testing::UiTestWorld::Screen({400, 0}));
  EXPECT_FALSE(quality->isExpanded());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(quality->value(), 0);
}

TEST_F(UiTestDriverTest, ClicksACheckBoxWhoseCentreIsItsLabel) {
  Toggle* music = ui::CreateToggle(ui.world, "Musiconoff", ui.root, "MUSIC", {}, {300, 40});
  // The press lands on the label, a child of the toggle, and has to reach the toggle above it.
  ASSERT_TRUE(driver.Click("Musiconoff")) << driver.lastError();
  EXPECT_TRUE(music->isOn());
}

TEST_F(UiTestDriverTest, ButtonsOfAnUnusablePanelIgnoreTheDriver) {
  RectTransform* panel = ui::CreateElement(ui.world, "BattleButtons", ui.root, {}, {600, 400});
  panel->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
  int clicks = 0;
  ui::CreateButton(ui.world, "ButtonShortRange", &panel->gameObject(), "FIRE", {}, {100, 100})
      ->onClick()
      .AddListener([&] { ++clicks; });
  // True only means that the press could be made. The group's interactable flag stops the click,
  // so check the effect as well as the result.
  EXPECT_TRUE(driver.Click("ButtonShortRange"));
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTestDriverTest, BackKeyPressLastsOneFrameDownAndOneUp) {
  // PressKey runs the frames itself. On return the world is still in the frame of the release, so
  // GetKeyUp is true without another step.
  driver.PressKey(KeyCode::kEscape);
  EXPECT_TRUE(ui.input->GetKeyUp(KeyCode::kEscape));
}

}  // namespace
}  // namespace bs
