/*
 * Connects ships and guns to whichever battle screen is present, and holds small helpers for click
 * sounds and clock text. The installed callbacks keep only the world pointer and look for the
 * screen when they are called, so a screen may appear or be replaced after installation. The
 * throttle and reload indicators ask NewUi_Controller first and UI_Battle second, while the
 * scoreboard comes from UI_Battle alone.
 */
#include "game/control/battle_screen_wiring.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/slider.h"
#include "game/control/new_ui_controller.h"
#include "game/control/ui_battle.h"
#include "game/data/pref_keys.h"
#include "game/ships/battle_hooks.h"
#include "game/weapons/battle_screen_hooks.h"

namespace bs {
namespace {

// The throttle returned when no screen or no slider is found.
constexpr float kFullAhead = 1.0f;

}  // namespace

void InstallBattleScreenHooks(World& world) {
  World* w = &world;
  BattleHooks& ships = BattleHooks::Of(world);
  ships.speedHolder = [w] {
    Slider* slider = nullptr;
    if (NewUi_Controller* offline = NewUi_Controller::instance(*w)) {
      slider = offline->speedHolder.get();
    } else if (UI_Battle* online = UI_Battle::instance(*w)) {
      slider = online->speedHolder.get();
    }
    return slider != nullptr ? slider->value() : kFullAhead;
  };
  ships.ScoreboardPanel = [w]() -> GameObject* {
    UI_Battle* screen = UI_Battle::instance(*w);
    return screen != nullptr ? screen->Scoreboard.get() : nullptr;
  };
  BattleScreenHooks::Of(world).ShootIndicator = [w](Gun::GunType group) -> Image* {
    if (NewUi_Controller* offline = NewUi_Controller::instance(*w))
      return offline->ShootIndicator(group);
    if (UI_Battle* online = UI_Battle::instance(*w)) return online->ShootIndicator(group);
    return nullptr;
  };
}

void SetClickVolume(World& world, AudioSource* click, float on_volume) {
  if (click == nullptr) return;
  const int sounds =
      Preferences::Of(world).GetInt(pref_keys::kSounds.name, pref_keys::kSounds.default_value);
  // Only a stored value of exactly 1 counts as on; any other number mutes the click.
  click->SetVolume(sounds == 1 ? on_volume : 0.0f);
}

void PlayClick(AudioSource* click) {
  if (click != nullptr && click->clip()) click->Play();
}

std::string MinutesSeconds(float seconds) {
  // Rounding comes before the split into minutes, so 59.6 becomes 60 and prints as 1:00, not 0:60.
  // Infinity and NaN become 0, because casting them to long is undefined.
  const float whole = std::isfinite(seconds) ? std::nearbyint(seconds) : 0.0f;
  const long total = whole > 0.0f ? static_cast<long>(whole) : 0L;
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

}  // namespace bs
