#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class CanvasGroup;
class Image;
class Text;

// A small label canvas placed in the world above a ship: it turns its readable side to the
// camera and fades out with distance.
class UI_Ship : public Component {
 public:
  // Fully visible up to this distance from the camera, gone from twice as far.
  static constexpr float kFadeFrom = 200.0f;

  // --- set in the ship template
  Ref<GameObject> UiShip;  // the world-space label canvas
  Ref<Image> HealthBar;
  Ref<Text> PlayerName;

  // --- taken at start
  Ref<GameObject> mainCamTrans;
  Ref<CanvasGroup> uiShipGroup;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace bs
