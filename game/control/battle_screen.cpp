/*
 * Carries out the operations behind the shared battle controls: the speed buttons nudge the
 * slider, Throttle reads it back, and the X button and the back key both go through
 * ClickLeaveTheGame. Scene references may be empty: an operation without its object does nothing,
 * and Throttle then reports 1.
 */
#include "game/control/battle_screen.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/data/pref_keys.h"
#include "game/effects/choose_attack.h"

namespace bs {

void BattleScreen::Start() {
  // The click follows the player's sound switch.
  AudioSource* click = ClickButtonSound.get();
  if (click == nullptr) return;
  // This class reads the switch only here, and a value other than 1 mutes the click.
  const int sounds =
      Preferences::Of(world()).GetInt(pref_keys::kSounds.name, pref_keys::kSounds.default_value);
  click->SetVolume(sounds == 1 ? kClickVolume : 0.0f);
}

// A subclass that overrides Update must call this one to keep the back key working.
void BattleScreen::Update() {
  const Input* input = world().FindSystem<Input>();
  if (input != nullptr && input->GetKeyDown(KeyCode::kEscape)) ClickLeaveTheGame();
}

void BattleScreen::PlayClick() {
  AudioSource* click = ClickButtonSound.get();
  if (click != nullptr && click->clip()) click->Play();
}

void BattleScreen::upspeed() {
  Slider* slider = speedHolder.get();
  // A slider already at full is left alone; with a step of 0.02 it takes about fifty presses to go
  // from 0 to 1.
  if (slider != nullptr && slider->value() < 1.0f) slider->SetValue(slider->value() + kSpeedStep);
}

void BattleScreen::downspeed() {
  Slider* slider = speedHolder.get();
  if (slider != nullptr && slider->value() > 0.0f) slider->SetValue(slider->value() - kSpeedStep);
}

float BattleScreen::Throttle() const {
  const Slider* slider = speedHolder.get();
  return slider != nullptr ? slider->value() : 1.0f;
}

void BattleScreen::SetHarpoon() {
  if (ChooseAttack* attack = ChooseAttack::instance(world())) attack->SetHarpoon();
}

void BattleScreen::RemoveHarpoon() {
  if (ChooseAttack* attack = ChooseAttack::instance(world())) attack->RemoveHarpoon();
}

void BattleScreen::ShowBattleButtons(bool show) {
  if (GameObject* holder = BattleButtons.get()) holder->SetActive(show);
}

// Having no default label lets a compiler warn when a new gun group is left out; a value outside
// the cases gives null.
Image* BattleScreen::ShootIndicator(Gun::GunType group) const {
  switch (group) {
    case Gun::GunType::LongRangeGun:
      return LongRangShootIndicator.get();
    case Gun::GunType::LeftGuns:
      return ShortRangeLeftShootIndicator.get();
    case Gun::GunType::RightGuns:
      return ShortRangeRightShootIndicator.get();
  }
  return nullptr;
}

void BattleScreen::ClickLeaveTheGame() {
  PlayClick();
  if (GameObject* dialog = LeaveTheGame.get()) dialog->SetActive(!dialog->activeSelf());
}

void BattleScreen::ClickLeaveTheGameNo() {
  PlayClick();
  // Sets the state instead of flipping it, so a call on a hidden dialog cannot open it.
  if (GameObject* dialog = LeaveTheGame.get()) dialog->SetActive(false);
}

}  // namespace bs
