#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class Collision;

// A burning piece of a sunk ship's wreckage: thrown off by the explosion, it trails smoke while
// it flies and, once it has been in the air for half a second, sinks where it next meets the
// sea, going straight down until its explosion object is removed.
class ExplosionShipParts : public Component {
 public:
  static constexpr float kArmSeconds = 0.5f;
  static constexpr float kTrailInterval = 0.1f;
  static constexpr float kSinkSpeed = 2.0f;
  static constexpr float kSplashRise = 0.2f;
  // The sea that wreckage sinks into.
  static constexpr const char* kSeaName = "WaterProDaytime";

  // --- set in the template
  // Where the smoke trail leaves the piece.
  Ref<GameObject> FirePoint;

  // Half a second in the air: from now on the sea takes the piece.
  bool isStart = false;
  bool isSink = false;

  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter(Collision& collision) override;

 private:
  Routine Fly();
};

}  // namespace bs
