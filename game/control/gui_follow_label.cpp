/*
 * Builds the standard ship label and computes where such a label stands. FollowPoint changes
 * nothing itself: it returns a FollowedPoint, and the caller moves, fades or hides the label
 * accordingly.
 */
#include "game/control/gui_follow_label.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace bs {

GameObject* BuildShipLabel(World& world, GameObject* parent) {
  RectTransform* root = ui::CreateElement(world, "UI_HealthBar", parent, {}, {160, 50});
  GameObject* label = &root->gameObject();
  // The label is for display only, so it must not catch touches.
  label->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  Image* back = ui::CreateImage(world, "HealthBack", label, {0, -12}, {150, 14},
                                Color{0.1f, 0.1f, 0.1f, 0.7f});
  back->SetRaycastTarget(false);
  Image* bar = ui::CreateImage(world, "HealthBar", label, {0, -12}, {146, 10}, Color::green());
  // The bar shows health by its fill amount, not its width, and empties toward the left. It is 4
  // units smaller than its back each way, which leaves a rim of 2.
  bar->SetType(Image::Type::kFilled);
  bar->SetFillMethod(Image::FillMethod::kHorizontal);
  bar->SetFillOrigin(Image::kOriginLeft);
  bar->SetRaycastTarget(false);
  Text* name = ui::CreateText(world, "ShipName", label, "", {0, 12}, {160, 24});
  name->SetAlignment(TextAnchor::kMiddleCenter);
  name->SetColor(Color::white());
  return label;
}

FollowedPoint FollowPoint(const Camera& camera, Vec3 point, Vec2 screen_size, Vec2 scale) {
  FollowedPoint at;
  at.screen_position = camera.WorldToScreenPoint(point);
  at.distance = Vec3::Distance(point, camera.transform().position());
  // A depth of zero or less means the point is not in front of the camera. The early result keeps
  // shown false and alpha 0 but still carries the screen position and distance.
  if (at.distance >= FollowedPoint::kHiddenFrom || at.screen_position.z <= 0.0f) return at;
  at.shown = true;
  const float fade_span = FollowedPoint::kHiddenFrom - FollowedPoint::kFadeFrom;
  // At 375 units this is 1 - 125 / 250 = 0.5; below 250 the value would exceed 1 and is clamped.
  at.alpha = std::clamp(1.0f - (at.distance - FollowedPoint::kFadeFrom) / fade_span, 0.0f, 1.0f);
  at.anchored_position = {scale.x * (at.screen_position.x - screen_size.x / 2.0f),
                          scale.y * (at.screen_position.y - screen_size.y / 2.0f)};
  return at;
}

}  // namespace bs
