#pragma once

#include "engine/core/component.h"
#include "engine/routines/routine.h"

namespace bs {

// A fire that a broadside hit set on a ship: while its object is active it burns where it is,
// one flame from the scene's fire emitter every tenth of a second. It sits under the ship's fire
// holder, so it sails with the ship and goes out when the ship sinks.
class ShipsFire : public Component {
 public:
  static constexpr float kBurnInterval = 0.1f;

  void OnEnable() override;

 private:
  Routine Burn();
};

}  // namespace bs
