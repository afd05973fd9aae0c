#pragma once

#include "engine/core/component.h"

namespace bs {

class World;

// The player's choice of long-range ball, kept across scene loads: the ordinary ball or the
// harpoon. The first one made in a World keeps the place; later ones leave it alone.
class ChooseAttack : public Component {
 public:
  static constexpr int kBall = 0;
  static constexpr int kHarpoon = 1;

  // The World's choice; nullptr before one was made.
  static ChooseAttack* instance(World& world);

  int attackNo = kBall;

  void SetHarpoon() { attackNo = kHarpoon; }
  void RemoveHarpoon() { attackNo = kBall; }

  void Awake() override;
};

}  // namespace bs
