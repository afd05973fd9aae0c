#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class Camera;
class Renderer;

// Draws a far ship only while it is near enough to be seen: five times a second it measures
// the distance to the main camera and switches the ship's renderers off from the view distance
// on, and on again inside it.
class MyLOD : public Component {
 public:
  static constexpr float kCheckInterval = 0.2f;

  // --- set in the ship template
  float ViewDistance = 0.0f;
  // The first one's state stands for all.
  std::vector<Ref<Renderer>> Graphics;

  Ref<Camera> camera;

  void OnEnable() override;

 private:
  Routine Watch();
  void Check();
};

}  // namespace bs
