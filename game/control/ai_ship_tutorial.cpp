/*
 * Each frame projects the followed point through the main camera with FollowPoint and copies the
 * result to the label, visibility first, then fade and position.
 */
#include "game/control/ai_ship_tutorial.h"

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/control/gui_follow_label.h"

namespace bs {

void AiShipTutorial::Start() {
  MainCamera = Camera::Main(world());
  if (!ParentP) ParentP = &gameObject();
}

void AiShipTutorial::LateUpdate() {
  RectTransform* label = guiGraph.get();
  Camera* camera = MainCamera.get();
  GameObject* point = ParentP.get();
  if (label == nullptr || camera == nullptr || point == nullptr) return;
  const FollowedPoint at = FollowPoint(*camera, point->transform().position(), offset, scale);
  screenPosition = at.screen_position;
  distanceFromCam = at.distance;
  label->gameObject().SetActive(at.shown);
  // A hidden label keeps its last alpha and place, while screenPosition and distanceFromCam are
  // already updated by now.
  if (!at.shown) return;
  if (CanvasGroup* group = uiShipGroup.get()) group->SetAlpha(at.alpha);
  label->SetAnchoredPosition(at.anchored_position);
}

}  // namespace bs
