#pragma once

namespace bs {

class GameObject;

// What the battle controller tells the tutorial's lessons: an enemy ship has sunk and its respawn
// fell due. The tutorial counts it and moves its lessons on; the controller then removes the
// wreck instead of setting it out again. A scene service of the tutorial scene only.
class TutorialLessons {
 public:
  virtual ~TutorialLessons() = default;
  virtual void ShipDestroyed(GameObject& enemyShip) = 0;
};

}  // namespace bs
