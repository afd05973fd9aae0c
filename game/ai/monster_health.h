#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class ZombieAI;

// The life of a chasing creature (ZombieAI): damage from the scene makes it aware of its
// attacker; at 0 or below it dies once and is removed removeenemytime seconds later. It does not
// count toward a level's goal.
class MonsterHealth : public Component {
 public:
  float hitPoints = 100.0f;
  bool isDead = false;
  float removeenemytime = 5.0f;
  Ref<ZombieAI> zombie;

  void TakeDamage(float damage);
  bool IsDead() const { return isDead; }

  void Awake() override;
};

}  // namespace bs
