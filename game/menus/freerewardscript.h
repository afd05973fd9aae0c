#pragma once

#include "engine/core/component.h"

namespace bs {

class World;

// The free-reward button of the main menu: a rewarded video for the free reward, which pays
// kFreeGold.
class freerewardscript : public Component {
 public:
  static constexpr int kFreeGold = 150;

  // The button: a rewarded video for reward slot 0.
  void watchvideo();
  // The free reward: the gold, and the menu's labels refreshed.
  static void getreward(World& world);
};

}  // namespace bs
