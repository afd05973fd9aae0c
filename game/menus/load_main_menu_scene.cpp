/*
 * Loads the scene named "MainMenu" when its click handler is called.
 */
#include "game/menus/load_main_menu_scene.h"

#include "engine/core/world.h"

namespace bs {

void LoadMainMenuScene::ClickOK() {
  world().scenes().LoadScene("MainMenu");
}

}  // namespace bs
