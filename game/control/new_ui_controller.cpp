#include "game/control/new_ui_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/control/battle_screen_wiring.h"
#include "game/control/my_camera.h"
#include "game/core/scene_index.h"
#include "game/effects/choose_attack.h"
#include "net/network_service.h"

namespace bs {
namespace {

struct NewUiSlot {
  Ref<NewUi_Controller> screen;
};

}  // namespace

NewUi_Controller* NewUi_Controller::instance(World& world) {
  return world.Context<NewUiSlot>().screen.get();
}

void NewUi_Controller::Awake() {
  Ref<NewUi_Controller>& slot = world().Context<NewUiSlot>().screen;
  if (!slot) slot = this;
  InstallBattleScreenHooks(world());
}

void NewUi_Controller::Start() {
  SetClickVolume(world(), ClickButtonSound.get(), kClickVolume);
}

void NewUi_Controller::Update() {
  const Input* input = world().FindSystem<Input>();
  if (input != nullptr && input->GetKeyDown(KeyCode::kEscape)) ClickLeaveTheGame();
}

void NewUi_Controller::PlayClick() {
  bs::PlayClick(ClickButtonSound.get());
}

void NewUi_Controller::upspeed() {
  Slider* slider = speedHolder.get();
  if (slider != nullptr && slider->value() < 1.0f) slider->SetValue(slider->value() + kSpeedStep);
}

void NewUi_Controller::downspeed() {
  Slider* slider = speedHolder.get();
  if (slider != nullptr && slider->value() > 0.0f) slider->SetValue(slider->value() - kSpeedStep);
}

void NewUi_Controller::gotoright() {
  if (auto* input = world().FindObjectOfType<MyCamera>()) input->goright();
}

void NewUi_Controller::gotoLeft() {
  if (auto* input = world().FindObjectOfType<MyCamera>()) input->goLeft();
}

void NewUi_Controller::SetHarpoon() {
  if (ChooseAttack* attack = ChooseAttack::instance(world())) attack->SetHarpoon();
}

void NewUi_Controller::RemoveHarpoon() {
  if (ChooseAttack* attack = ChooseAttack::instance(world())) attack->RemoveHarpoon();
}

void NewUi_Controller::ShowBattleButtons(bool show) {
  if (GameObject* holder = BattleButtons.get()) holder->SetActive(show);
}

Image* NewUi_Controller::ShootIndicator(Gun::GunType group) const {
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

void NewUi_Controller::ClickLeaveTheGame() {
  PlayClick();
  if (GameObject* dialog = LeaveTheGame.get()) dialog->SetActive(!dialog->activeSelf());
}

void NewUi_Controller::ClickLeaveTheGameNo() {
  PlayClick();
  if (GameObject* dialog = LeaveTheGame.get()) dialog->SetActive(false);
}

void NewUi_Controller::LeaveLevelRoom() {
  if (world().scenes().activeSceneIndex() != scene_index::kLevel) return;
  if (auto* network = world().FindSystem<net::NetworkService>()) network->LeaveRoom();
}

void NewUi_Controller::ClickLeaveTheGameYes() {
  LeaveLevelRoom();
  PlayClick();
  if (auto* network = world().FindSystem<net::NetworkService>()) network->Disconnect();
  world().scenes().LoadScene(scene_index::kMainMenu);
}

void NewUi_Controller::Restart() {
  LeaveLevelRoom();
  world().scenes().LoadScene(world().scenes().activeSceneName());
}

void NewUi_Controller::Home() {
  LeaveLevelRoom();
  world().scenes().LoadScene(scene_index::kMainMenu);
}

}  // namespace bs
