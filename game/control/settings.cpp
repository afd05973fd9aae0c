/*
 * Keeps the two control settings in SecurePrefs and shows them on the sliders. A sensitivity
 * change is stored first, and OnAimSensitivityChange then reads it back for the ships on show, so
 * it relies on AimSensitivityChange having run.
 */
#include "game/control/settings.h"

#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/menus/main_menu_ship.h"

namespace bs {

float Settings::BTN_SIZE(World& world) {
  return SecurePrefs::GetFloat(world, pref_keys::kBTN_SIZE);
}

void Settings::SetBTN_SIZE(World& world, float value) {
  SecurePrefs::SetFloat(world, pref_keys::kBTN_SIZE.name, value);
}

float Settings::AIM_SENSITIVITY(World& world) {
  return SecurePrefs::GetFloat(world, pref_keys::kAIM_SENSITIVITY);
}

void Settings::SetAIM_SENSITIVITY(World& world, float value) {
  SecurePrefs::SetFloat(world, pref_keys::kAIM_SENSITIVITY.name, value);
}

void Settings::Start() {
  // Set without notifying, so that showing a stored value doesn't count as a change by the player.
  if (Slider* size = SliderSize.get()) size->SetValueWithoutNotify(BTN_SIZE(world()));
  if (Slider* aim = AimSensitivity.get()) aim->SetValueWithoutNotify(AIM_SENSITIVITY(world()));
}

void Settings::AimSensitivityChange(float val) {
  SetAIM_SENSITIVITY(world(), val);
}

void Settings::OnAimSensitivityChange() {
  const float stored = AIM_SENSITIVITY(world());
  for (MainMenuShip* ship : world().FindObjectsOfType<MainMenuShip>(true)) {
    ship->Sensitivity = stored;
  }
}

}  // namespace bs
