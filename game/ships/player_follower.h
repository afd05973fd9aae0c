#pragma once

namespace bs {

class GameObject;

// An enemy of a campaign level that hunts the player's ship: the battle controller hands it the
// ship once the ship exists.
class PlayerFollower {
 public:
  virtual ~PlayerFollower() = default;
  virtual void SetPlayer(GameObject* player) = 0;
};

}  // namespace bs
