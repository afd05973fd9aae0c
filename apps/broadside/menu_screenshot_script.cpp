#include "apps/broadside/menu_screenshot_script.h"

#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "game/menus/admanager.h"
#include "game/menus/main_menu.h"

namespace bs {
namespace {

// The menu settles (its banner comes at 2 s) before the moment; the picture follows the
// window's own entrance.
constexpr float kOpenAt = 2.5f;
constexpr float kShownAt = 5.0f;

}  // namespace

std::optional<MenuScreenshotScript::Kind> MenuScreenshotScript::KindNamed(std::string_view name) {
  if (name == "controls") return Kind::kControls;
  if (name == "rewarded-video") return Kind::kRewardedVideo;
  return std::nullopt;
}

const char* MenuScreenshotScript::Names() {
  return "controls, rewarded-video";
}

void MenuScreenshotScript::Add(World& world, Kind kind) {
  world.CreateObject("Menu Screenshot Script")->AddComponent<MenuScreenshotScript>()->kind = kind;
}

void MenuScreenshotScript::Update() {
  World& w = world();
  const float now = w.time().timeSinceLevelLoad();
  if (!opened_ && now >= kOpenAt) {
    opened_ = true;
    MainMenu* menu = MainMenu::instance(w);
    if (kind == Kind::kControls && menu != nullptr) {
      GameObject* canvas = w.Find("MainMenu Canvas");
      Transform* screen = canvas != nullptr ? canvas->transform().Find("ControlsScreen") : nullptr;
      if (menu->ClickGameButtons() && screen != nullptr) {
        menu->WindowIn(screen->gameObject().GetComponent<Animator>());
      }
    } else if (kind == Kind::kRewardedVideo) {
      admanager::Of(w).ShowRewardedVideAdGeneric(admanager::kFreeRewardSlot);
    }
  }
  if (now >= kShownAt) w.RequestQuit();
}

}  // namespace bs
