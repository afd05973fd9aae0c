#pragma once

#include <functional>

#include "game/weapons/gun.h"

namespace bs {

class Image;
class World;

// What the weapons ask of the local player's battle screen: the reload indicator of each gun
// group. One set per World; the battle screen fills it in. A gun group without an indicator
// shows none.
struct BattleScreenHooks {
  static BattleScreenHooks& Of(World& world);

  std::function<Image*(Gun::GunType group)> ShootIndicator;
};

}  // namespace bs
