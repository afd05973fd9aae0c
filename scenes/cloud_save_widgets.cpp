/*
 * Adds the sign-in button, the achievements button and the achievements window to a menu that is
 * already partly built. CloudSave and AchievementsPanel go on the scripts object, get pointers to
 * their widgets here, and are then provided as services. The buttons and the name field call back
 * into them.
 */
#include "scenes/cloud_save_widgets.h"

#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/menus/achievements_panel.h"
#include "game/menus/cloud_save.h"
#include "game/menus/main_menu.h"
#include "scenes/menu_widgets.h"

namespace bs {

using namespace menu_widgets;

void BuildCloudSaveWidgets(World& w, MainMenu& menu, GameObject* scripts, GameObject* root,
                           GameObject* main) {
  auto* cloud = scripts->AddComponent<CloudSave>();
  Button* log_in = MenuButton(
      w, "ClickLogIn", main, "", {-550, -20}, {150, 50}, [cloud] { cloud->ClickLogIn(); }, 20);
  // Relies on MenuButton giving the button a child named "Text" with a Text on it. The caption
  // starts empty and is left for CloudSave to fill.
  cloud->LogInTxt = log_in->transform().Find("Text")->gameObject().GetComponent<Text>();
  MenuButton(
      w, "ClickShowAchi", main, "ACHIEVEMENTS", {-385, -20}, {170, 50},
      [cloud] { cloud->ClickShowAchi(); }, 18);

  auto* achievements = scripts->AddComponent<AchievementsPanel>();
  Animator* window = AnimatedWindow(w, "AchievementsWindow", root, {0, 0}, {560, 380});
  GameObject* panel = &window->gameObject();
  Label(w, "AchievementsTitle", panel, "ACHIEVEMENTS", {0, 150}, {500, 50}, 32);
  Text* list = Label(w, "AchievementsList", panel, "", {0, 10}, {480, 200}, 24, kGold);
  achievements->Window = window;
  achievements->List = list;
  MainMenu* m = &menu;
  MenuButton(w, "CloseAchievements", panel, "OK", {0, -140}, {180, 60}, [m, window] {
    m->clicksound();
    m->WindowOut(window);
  });

  // The name field must be built before this call; without it the rest still works, but a new name
  // does not reach CloudSave.
  if (GameObject* name = w.Find("IME_INPUT")) {
    if (auto* field = name->GetComponent<InputField>()) {
      field->onEndEdit().AddListener([cloud](const std::string&) { cloud->ClickNameChanged(); });
    }
  }
  w.services().Provide<CloudSave>(*cloud);
  w.services().Provide<AchievementsPanel>(*achievements);
}

}  // namespace bs
