#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {

class Camera;
class CanvasGroup;
class RectTransform;

// The tutorial's label over a practice ship: its parts are laid out in the scene; it hides
// behind the camera and far away and fades with distance like the battle labels. Its screen
// size and scale are never taken, so it keeps its place at the canvas centre.
class AiShipTutorial : public Component {
 public:
  // --- laid out in the scene
  Ref<GameObject> ParentP;  // the practice ship's follow point; this object when empty
  Ref<RectTransform> guiGraph;
  Ref<CanvasGroup> uiShipGroup;

  // --- taken at start
  Ref<Camera> MainCamera;

  Vec3 screenPosition;
  Vec2 offset;
  Vec2 scale;
  float distanceFromCam = 0.0f;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace bs
