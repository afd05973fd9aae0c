/*
 * Steps the menu through one or two presses by the time since the level loaded, then asks the run
 * to quit. Update makes the first step at 2.5 s; the upgrades and gun-shop kinds press a second
 * button at 4.5 s. Each step is tried once, guarded by its own flag. The quit depends on the clock
 * alone, so a button that is not found costs a warning and the run still ends.
 */
#include "apps/broadside/menu_screenshot_script.h"

#include "apps/broadside/script_moments.h"
#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "game/menus/admanager.h"
#include "game/menus/main_menu.h"

namespace bs {
namespace {

// The menu settles (its banner comes at 2 s) before the moment; the picture follows the
// window's own entrance.
constexpr float kOpenAt = 2.5f;
constexpr float kWindowAt = 4.5f;
// Both endings leave 2.5 s after the last press: 5.0 - 2.5 for one step, 7.0 - 4.5 for two.
constexpr float kShownAt = 5.0f;
constexpr float kWindowShownAt = 7.0f;

// Presses the menu's button of that name (or its child "Button", under a caption) as a finger
// would, if it is there.
void Press(World& world, const char* name) {
  GameObject* object = world.Find(name);
  Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
  // A Button on the object itself wins; the child is looked up only when there is none.
  if (button == nullptr && object != nullptr) {
    if (Transform* child = object->transform().Find("Button")) {
      button = child->gameObject().GetComponent<Button>();
    }
  }
  if (button == nullptr) {
    world.log().Warn(std::string("menu screenshot: no button ") + name);
    return;
  }
  // Runs the click's listeners directly; no touch is injected, so the button's place on the screen
  // plays no part.
  button->onClick().Invoke();
}

}  // namespace

namespace {

using Moment = ScriptMoment<MenuScreenshotScript::Kind>;
// Both KindNamed and Names read this table, so a new Kind can be chosen by name only once it has a
// row here.
constexpr Moment kMoments[] = {
    {"controls", MenuScreenshotScript::Kind::kControls},
    {"rewarded-video", MenuScreenshotScript::Kind::kRewardedVideo},
    {"shipyard", MenuScreenshotScript::Kind::kShipyard},
    {"upgrades", MenuScreenshotScript::Kind::kUpgrades},
    {"gun-shop", MenuScreenshotScript::Kind::kGunShop},
};

}  // namespace

std::optional<MenuScreenshotScript::Kind> MenuScreenshotScript::KindNamed(std::string_view name) {
  return MomentNamed<Kind>(kMoments, name);
}

std::string MenuScreenshotScript::Names() {
  return MomentNames<Kind>(kMoments);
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
      // ClickGameButtons stands first in the condition, so it is called even when the screen was
      // not found; the window comes in only if it returns true.
      if (menu->ClickGameButtons() && screen != nullptr) {
        menu->WindowIn(screen->gameObject().GetComponent<Animator>());
      }
    } else if (kind == Kind::kRewardedVideo) {
      admanager::Of(w).ShowRewardedVideAdGeneric(admanager::kFreeRewardSlot);
    } else {
      Press(w, "ClickShopShips");
    }
  }
  const bool in_window = kind == Kind::kUpgrades || kind == Kind::kGunShop;
  // Tested after the first step, so if the first update comes as late as 4.6 s, both presses still
  // run in order within it.
  if (in_window && !window_opened_ && now >= kWindowAt) {
    window_opened_ = true;
    Press(w, kind == Kind::kUpgrades ? "Speed" : "ShortRange");
  }
  if (now >= (in_window ? kWindowShownAt : kShownAt)) w.RequestQuit();
}

}  // namespace bs
