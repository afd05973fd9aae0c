/*
 * Passes the level screen's buttons on to the scene's MyCamera, the networking service and the
 * scene loader. The ways out share LeaveLevelRoom, which must run before LoadScene because it
 * checks which scene is active.
 */
#include "game/control/new_ui_controller.h"

#include "engine/core/world.h"
#include "game/control/my_camera.h"
#include "game/core/scene_index.h"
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

// A later screen leaves a filled slot alone, so instance keeps returning the first.
void NewUi_Controller::Awake() {
  Ref<NewUi_Controller>& slot = world().Context<NewUiSlot>().screen;
  if (!slot) slot = this;
}

void NewUi_Controller::gotoright() {
  if (auto* input = world().FindObjectOfType<MyCamera>()) input->goright();
}

void NewUi_Controller::gotoLeft() {
  if (auto* input = world().FindObjectOfType<MyCamera>()) input->goLeft();
}

void NewUi_Controller::LeaveLevelRoom() {
  if (world().scenes().activeSceneIndex() != scene_index::kLevel) return;
  if (auto* network = world().FindSystem<net::NetworkService>()) network->LeaveRoom();
}

// The room is left while the connection is still up; Disconnect comes after it, then the menu
// loads. Without a networking service the menu still loads.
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
