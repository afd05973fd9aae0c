/*
 * Works through a queue of button names with one finger: an update that finds the finger down only
 * lifts it, and a later one may press the next name. The place in the queue advances only after
 * TapDown succeeds, so a refused button keeps its turn.
 */
#include "apps/broadside/menu_presses.h"

#include "engine/core/world.h"
#include "game/menus/main_menu.h"

namespace bs {

void MenuPresses::Add(World& world, std::vector<std::string> names) {
  GameObject* holder = world.CreateObject("Menu Presses");
  world.DontDestroyOnLoad(holder);
  holder->AddComponent<MenuPresses>()->names = std::move(names);
}

void MenuPresses::Update() {
  World& w = world();
  // Comes before the scene check, so a finger put down on the menu is lifted even if the scene has
  // changed since.
  if (finger_.down()) {
    finger_.Lift(w);
    return;
  }
  if (next_ >= names.size()) return;
  MainMenu* menu = MainMenu::instance(w);
  if (menu == nullptr || w.scenes().activeSceneName() != MainMenu::kMainMenuScene) {
    // The first menu was left: the rest are dropped.
    if (menu_seen_) next_ = names.size();
    return;
  }
  menu_seen_ = true;
  const float now = w.time().timeSinceLevelLoad();
  if (now < next_try_at_ || menu->isInAnimation) return;
  const std::string& name = names[next_];
  if (!finger_.TapDown(w, name)) {
    if (!logged_) w.log().Warn("menu press: " + name + " cannot be tapped yet: " + finger_.why());
    logged_ = true;
    next_try_at_ = now + kPressGapSeconds;
    return;
  }
  w.log().Info("menu press: " + name);
  logged_ = false;
  ++next_;
  // A tap at 2.6 s lets the next one come at 3.6 s at the earliest.
  next_try_at_ = now + kPressGapSeconds;
}

}  // namespace bs
