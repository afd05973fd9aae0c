#pragma once

namespace bs {

// A sea creature of the campaign levels as a cannonball sees it: the reward it pays for a hit
// and the health a hit takes. The creature's health keeper implements it on the object that
// carries the creature's colliders (or one above them).
class SeaCreatureTarget {
 public:
  virtual ~SeaCreatureTarget() = default;
  virtual int DamageReward() const = 0;
  // heatlh -= takeDamage.
  virtual void TakeHit() = 0;
};

}  // namespace bs
