#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"

namespace bs {

// The deck gun of an offline AI ship fires through this, directly and without messages, so its
// ball flies from time 0.
class NewGunRpc : public Component {
 public:
  void ShootLR(Vec3 from, Vec3 hitPoint, float distance, int damage);
  void sincAiGun(int damage, float maxRange);
};

}  // namespace bs
