/*
 * Rotates its object from an endless routine; twelve steps, about 1.2 s, make a full turn.
 */
#include "game/effects/spinner.h"

#include "engine/core/transform.h"

namespace bs {

void Spinner::OnEnable() {
  StartRoutine("Spin", Spin());
}

Routine Spinner::Spin() {
  for (;;) {
    transform().Rotate(Vec3::forward(), kStepDegrees);
    co_await WaitSeconds{kStepSeconds};
  }
}

}  // namespace bs
