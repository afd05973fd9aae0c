/*
 * Builds the controls window: four draggable button copies, two sliders and a way back. The copies
 * take the battle buttons' names, and the size slider drives them together, while the aim slider
 * talks to the Settings component on the window. Each slider has two callbacks, one for changes of
 * value and one for its release.
 */
#include "scenes/controls_screen.h"

#include <array>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/drag_buttons.h"
#include "game/control/settings.h"
#include "game/control/slider_release.h"
#include "game/menus/main_menu.h"
#include "scenes/menu_widgets.h"

namespace bs {
namespace {

using namespace menu_widgets;

constexpr Vec2 kButtonSize{120, 120};

struct ButtonCopy {
  const char* name;
  const char* label;
};

// Named like the battle screen's buttons, so that both read and write the same places.
constexpr std::array<ButtonCopy, 4> kCopies{{
    {"ButtonLongRange", "FIRE"},
    {"LongRangBtn", "DECK GUN"},
    {"ShortRangeLeftBtn", "LEFT"},
    {"ShortRangeRightBtn", "RIGHT"},
}};

}  // namespace

Animator* BuildControlsScreen(World& w, MainMenu& menu, GameObject* root) {
  MainMenu* m = &menu;
  Animator* screen = AnimatedWindow(w, "ControlsScreen", root, {}, {1280, 720});
  GameObject* window = &screen->gameObject();
  window->GetComponent<RectTransform>()->Stretch();
  Label(w, "ControlsTitle", window, "DRAG THE BUTTONS WHERE YOUR THUMBS WANT THEM", {0, 300},
        {1100, 50}, 26);

  std::vector<DragButtons*> copies;
  for (const ButtonCopy& copy : kCopies) {
    Image* face = ui::CreateImage(w, copy.name, window, {}, kButtonSize, kButtonColor);
    face->SetCornerRadius(14.0f);
    Label(w, "Text", &face->gameObject(), copy.label, {}, kButtonSize, 22)
        ->rectTransform()
        ->Stretch();
    // Kept in a list so that the size slider can reach the four copies at once.
    copies.push_back(face->gameObject().AddComponent<DragButtons>());
  }

  auto* settings = window->AddComponent<Settings>();
  Label(w, "SizeCaption", window, "BUTTON SIZE", {-260, 120}, {300, 40}, 22);
  Slider* size = ui::CreateSlider(w, "SliderSize", window, {-260, 70}, {360, 40}, 0.6f, 1.5f, 1.0f);
  // The list is captured by value because the local vector is gone by the time the slider moves.
  // The pointers in it must stay good as long as the slider does.
  size->onValueChanged().AddListener([copies](float value) {
    for (DragButtons* copy : copies) copy->ChangeSize(value);
  });
  // Kept apart from the change listener: one drag may call ChangeSize many times, and
  // EndChangeSize closes it for each copy.
  size->gameObject().AddComponent<SliderRelease>()->onRelease = [copies] {
    for (DragButtons* copy : copies) copy->EndChangeSize();
  };
  Label(w, "AimCaption", window, "AIM SENSITIVITY", {260, 120}, {300, 40}, 22);
  Slider* aim =
      ui::CreateSlider(w, "AimSensitivity", window, {260, 70}, {360, 40}, 0.3f, 3.0f, 1.0f);
  aim->onValueChanged().AddListener(
      [settings](float value) { settings->AimSensitivityChange(value); });
  aim->gameObject().AddComponent<SliderRelease>()->onRelease = [settings] {
    settings->OnAimSensitivityChange();
  };
  // Both sliders already have their listeners when Settings is given them.
  settings->SliderSize = size;
  settings->AimSensitivity = aim;

  MenuButton(w, "CloseControls", window, "BACK", {0, 200}, {200, 60}, [m, screen] {
    // The menu can refuse the step back, and then the window stays open.
    if (m->ClickBackButton()) m->WindowOut(screen);
  });
  return screen;
}

}  // namespace bs
