#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class LineRenderer;

// The aim path of a broadside group: one ribbon per barrel bent along the arc a ball of the
// group's muzzle speed would fly at the current elevation, and a hit marker where each arc, as
// drawn in the last frame, first meets anything. Only the local player's ship has it switched
// on; it shows and changes nothing in the battle.
class BallShortRangePath : public Component {
 public:
  // One ribbon while drawing: its points and whether its marker was placed this frame.
  struct shootPath {
    bool IsHit = false;
    Ref<LineRenderer> Line;
  };

  // --- set in the ship template
  // The group's aiming pivot; its local pitch is the elevation.
  Ref<GameObject> SR_Gun;
  // Flight time between neighbouring points of a ribbon.
  float TimerPlus = 0.1f;
  // Resource name of the hit marker.
  std::string HitIndicator;
  // One ribbon per barrel, each carrying a LineRenderer in its own frame (z along the shot, y
  // up); all have as many points as the first.
  std::vector<Ref<GameObject>> ShootPaths;

  // --- state
  float speed = 0.0f;
  float angle = 0.0f;
  std::vector<Ref<GameObject>> hitIndicators;

  // Shows the markers and the ribbons at once, and bends the ribbons from delay seconds on.
  void StartDrawPath(float delay);
  void StopDrawPath();

  void Start() override;

 private:
  Routine drawPath(float delay);
  void Bend(std::vector<shootPath>& paths);
};

}  // namespace bs
