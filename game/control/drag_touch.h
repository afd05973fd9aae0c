#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {

class Camera;

// Lets one finger drag scene objects seen by this object's orthographic camera: the first
// touch picks the object under it and moves it in the camera's plane (z = 0), kept wholly in
// the camera's view.
class DragTouch : public Component {
 public:
  Ref<GameObject> dragObject;
  // The object's position minus the touch's world point.
  Vec3 offset;
  // The x and y half-extents of the held object's mesh.
  Vec2 dragObjectBounds;

  void Update() override;

 private:
  void Pick(Camera& camera, Vec2 screen_point);
};

}  // namespace bs
