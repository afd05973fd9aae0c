// The battle screens on phones of every shape: on a long landscape phone, a tablet and a phone
// held upright, every button the captain can press lies wholly on the screen, and the controls
// near the sides keep to the screen's sides.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tests/scene/control_screen/screen_scene.h"

namespace bs::screentest {
namespace {

struct ScreenShape {
  const char* what;
  int width;
  int height;
};

constexpr ScreenShape kShapes[] = {
    {"16:9", 1280, 720},
    {"2.16:1, a long phone", 1688, 780},
    {"4:3, a tablet", 1024, 768},
    {"upright", 780, 1688},
};

struct ScreenKind {
  const char* what;
  bool level_screen;
  bool skip_button;
};

constexpr ScreenKind kKinds[] = {
    {"online battle", false, false},
    {"tutorial", false, true},
    {"campaign level", true, false},
};

// Every button shown on the battle canvas, with its dialogs and panels opened, since each of
// them can be shown.
std::vector<const Button*> BattleButtons(World& world) {
  std::vector<const Button*> buttons;
  for (const Button* button : world.Find("Battle Canvas")->GetComponentsInChildren<Button>(true)) {
    buttons.push_back(button);
  }
  return buttons;
}

bool Inside(const Rect& r, const ScreenShape& shape) {
  constexpr float kEpsilon = 0.01f;
  return r.x >= -kEpsilon && r.y >= -kEpsilon &&
         r.x + r.width <= static_cast<float>(shape.width) + kEpsilon &&
         r.y + r.height <= static_cast<float>(shape.height) + kEpsilon;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) +
         " x " + std::to_string(r.height);
}

TEST(ScreenFit, EveryBattleButtonLiesOnScreensOfEveryShape) {
  for (const ScreenKind& kind : kKinds) {
    for (const ScreenShape& shape : kShapes) {
      SCOPED_TRACE(std::string(kind.what) + " on " + shape.what);
      ScreenSetup setup;
      setup.level_screen = kind.level_screen;
      setup.skip_button = kind.skip_button;
      setup.screen_width = shape.width;
      setup.screen_height = shape.height;
      ScreenScene scene(setup);
      const std::vector<const Button*> buttons = BattleButtons(scene.world);
      ASSERT_GE(buttons.size(), 10u);
      for (const Button* button : buttons) {
        const Rect r = button->GetComponent<RectTransform>()->screenRect();
        EXPECT_TRUE(Inside(r, shape)) << button->gameObject().name() << " at " << Describe(r);
      }
    }
  }
}

TEST(ScreenFit, OnALongPhoneTheSideControlsGoOutToTheSidesAndTheMiddleOnesStay) {
  ScreenSetup setup;
  setup.level_screen = true;
  setup.screen_width = 1688;
  setup.screen_height = 780;
  ScreenScene scene(setup);
  // The reference layout fits the screen's height: 780 / 720 pixels a unit.
  const float unit = 780.0f / 720.0f;
  const auto rect = [&](const char* name) {
    return scene.world.Find(name)->GetComponent<RectTransform>()->screenRect();
  };
  struct Edge {
    const char* name;
    float left;    // from the screen's left edge, or NAN
    float right;   // from the screen's right edge, or NAN
    float bottom;  // from the screen's bottom edge, or NAN
  };
  const Edge edges[] = {
      {"ButtonLongRange", 0.0f, NAN, 0.0f},   {"ShortRangeRightBtn", NAN, 0.0f, 0.0f},
      {"LongRangBtn", NAN, 120.0f, 0.0f},     {"gotoLeft", 30.0f, NAN, NAN},
      {"gotoright", NAN, 30.0f, NAN},         {"Restart", 10.0f, NAN, NAN},
      {"ClickLeaveTheGame", NAN, 10.0f, NAN},
  };
  for (const Edge& edge : edges) {
    SCOPED_TRACE(edge.name);
    const Rect r = rect(edge.name);
    if (!std::isnan(edge.left)) {
      EXPECT_NEAR(r.x, edge.left * unit, 0.5f);
    }
    if (!std::isnan(edge.right)) {
      EXPECT_NEAR(1688.0f - (r.x + r.width), edge.right * unit, 0.5f);
    }
    if (!std::isnan(edge.bottom)) {
      EXPECT_NEAR(r.y, edge.bottom * unit, 0.5f);
    }
  }
  // The throttle and the hull bar keep to the middle.
  const Rect speed = rect("speedHolder");
  EXPECT_NEAR(speed.x + speed.width * 0.5f, 844.0f, 0.5f);
  const Rect hull = rect("HealthHolder");
  EXPECT_NEAR(hull.x + hull.width * 0.5f, 844.0f, 0.5f);
}

}  // namespace
}  // namespace bs::screentest
