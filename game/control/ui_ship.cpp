/*
 * Turns a ship's label to the main camera each frame and sets its opacity from the distance
 * between them. The camera is taken once, in Start; without one the label is shown but neither
 * turns nor fades.
 */
#include "game/control/ui_ship.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/math/quat.h"
#include "engine/ui/canvas_group.h"

namespace bs {

void UI_Ship::Start() {
  if (Camera* camera = Camera::Main(world())) mainCamTrans = &camera->gameObject();
  if (GameObject* label = UiShip.get()) {
    label->SetActive(true);
    uiShipGroup = label->GetComponent<CanvasGroup>();
  }
}

void UI_Ship::LateUpdate() {
  GameObject* label = UiShip.get();
  GameObject* camera = mainCamTrans.get();
  if (label == nullptr || camera == nullptr) return;
  Transform& t = label->transform();
  const Vec3 from_camera = t.position() - camera->transform().position();
  // A canvas reads from behind its forward axis: point that axis away from the camera.
  if (from_camera.sqrMagnitude() > 0.0f) t.SetRotation(Quat::LookRotation(from_camera));
  // At 200 or nearer the alpha is 1, at 250 it is 1 - 50 / 200 = 0.75, and from 400 it is 0.
  const float d = from_camera.magnitude();
  if (CanvasGroup* group = uiShipGroup.get())
    group->SetAlpha(std::clamp(1.0f - (d - kFadeFrom) / kFadeFrom, 0.0f, 1.0f));
}

}  // namespace bs
