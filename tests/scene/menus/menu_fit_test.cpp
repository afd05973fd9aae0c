// The main menu on phones of every shape: on a long landscape phone, a tablet and a phone held
// upright, every button of the menu's opening screen lies wholly on the screen.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tests/scene/menus/menu_scene.h"

namespace bs::menutest {
namespace {

TEST(MenuFit, EveryShownMenuButtonLiesOnScreensOfEveryShape) {
  struct Shape {
    const char* what;
    int width;
    int height;
  };
  const Shape shapes[] = {{"16:9", 1280, 720},
                          {"2.16:1, a long phone", 1688, 780},
                          {"4:3, a tablet", 1024, 768},
                          {"upright", 780, 1688}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    MenuScene scene({.before_load = [&shape](World& w) {
      w.FindSystem<Input>()->SetScreenSize(shape.width, shape.height);
    }});
    int shown = 0;
    for (const Button* button :
         scene.world.Find("MainMenu Canvas")->GetComponentsInChildren<Button>()) {
      ++shown;
      const Rect r = button->GetComponent<RectTransform>()->screenRect();
      EXPECT_TRUE(r.x >= -0.01f && r.y >= -0.01f &&
                  r.x + r.width <= static_cast<float>(shape.width) + 0.01f &&
                  r.y + r.height <= static_cast<float>(shape.height) + 0.01f)
          << button->gameObject().name() << " at (" << r.x << ", " << r.y << ") " << r.width
          << " x " << r.height;
    }
    EXPECT_GE(shown, 5);
  }
}

}  // namespace
}  // namespace bs::menutest
