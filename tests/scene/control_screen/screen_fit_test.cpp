// The battle screens on phones of every shape: on a long landscape phone, a tablet and a phone
// held upright, every button the captain can press lies wholly on the screen.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bs::screentest
