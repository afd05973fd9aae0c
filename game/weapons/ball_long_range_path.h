#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class LineRenderer;

// The deck gun's aim path: it finds the point on the water under the aiming crosshair, solves
// the same flight that the shot will fly (there after the ball's fixed flight time) and bends
// its ribbons along that arc. Not limited to the gun's range: it shows the arc to wherever the
// crosshair points. Shows only; changes nothing in the battle. It works whenever its object is
// active: each activation (the ship coming back after sinking, the deck gun chosen again) starts
// its routines afresh, since hiding the object stopped them.
class BallLongRangePath : public Component {
 public:
  static constexpr float kAimDistance = 1000.0f;
  // The aiming crosshair, a child of the main camera.
  static constexpr const char* kCrosshair = "Croshair";

  // One ribbon and its current solution.
  struct ShootPath {
    Ref<GameObject> ShootPathTra;
    Ref<LineRenderer> Line;
    float Speed = 0.0f;
    float Angle = 0.0f;
  };

  // --- set in the scene
  LayerMask WaterLayer = 0;
  float FlightTime = 2.0f;
  float TimerPlus = 0.1f;
  std::vector<ShootPath> SpList;

  void OnEnable() override;

 private:
  Routine getHitPoint();
  Routine drawPath();
};

}  // namespace bs
