#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {

class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class World;

// The label over a ship other than the local player's: the captain's name above a health bar,
// drawn on the battle screen's canvas at the ship's projected place, fading out with distance
// and hidden behind the camera, while the ship is out of play and when it is gone. Sits on the
// ship's root.
class GuiFollow : public Component {
 public:
  using LabelTemplate = std::function<GameObject*(World&, GameObject* canvas)>;

  // The campaign level scene puts its labels on the battle controller's canvas.

  // --- set in the ship template
  LabelTemplate UI_HealthBar;  // the standard ship label when empty
  Ref<GameObject> ParentP;     // the ship's own root when empty

  // --- the created label
  Ref<Image> HealthBar;
  Ref<Text> PlayerNameTxt;
  Ref<Camera> MainCamera;
  Ref<RectTransform> guiGraph;
  Ref<CanvasGroup> uiShipGroup;

  Vec3 screenPosition;
  Vec2 offset;  // screen size in pixels
  Vec2 scale;   // canvas units per pixel, per axis
  float distanceFromCam = 0.0f;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HideLabel();
};

}  // namespace bs
