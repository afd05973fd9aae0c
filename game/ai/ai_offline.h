#pragma once

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec3.h"
#include "engine/routines/routine.h"

namespace bs {

// A ship that sails by itself without a ship controller: it turns toward its heading point and
// keeps going, and every choseDirectionSpeed seconds heads for the nearest ship (or sheers off
// 20 units to the side when it is already closer than collisionDistance), but only on a course
// that its probe finds clear of the mountains for six legs ahead.
class AiOffline : public Component {
 public:
  static constexpr int kCourseLegs = 6;
  static constexpr float kSheerOff = 20.0f;

  float Speed = 5.0f;
  float RotationSpeed = 10.0f;
  Ref<GameObject> DirectionForward;
  Vec3 shipDirection;
  float choseDirectionSpeed = 3.0f;
  int collisionDistance = 60;
  LayerMask MountainsLayer = 0;
  Ref<GameObject> refTra;

  // One decision, as the routine takes it.
  void ChooseDirection();

  void Start() override;
  void Update() override;

 private:
  Routine Decide();
};

}  // namespace bs
