/*
 * Passes camera requests on to the ship's HUDController, looked up at each call, and otherwise
 * does nothing.
 */
#include "game/control/hud_camera_input.h"

#include "engine/core/game_object.h"
#include "game/control/hud_controller.h"

namespace bs {

void HudCameraInput::LongRangBtn(GameObject& ship) {
  if (auto* hud = ship.GetComponent<HUDController>()) hud->LongRangBtn();
}

void HudCameraInput::DeathCamera(GameObject& ship) {
  if (auto* hud = ship.GetComponent<HUDController>()) hud->DeathCamera();
}

}  // namespace bs
