#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class GameObject;

// Turns the heading marker, each time it is shown, to point away from its ship across the
// water, so its arrow reads as the way the ship is turning to.
class HeadingMarkerFacing : public Component {
 public:
  void OnEnable() override;

  Ref<GameObject> Ship;
};

}  // namespace bs
