/*
 * Wears down a creature's life and starts its death when none is left.
 */
#include "game/ai/monster_health.h"

#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "game/ai/zombie_ai.h"

namespace bs {

void MonsterHealth::Awake() {
  if (!zombie) zombie = GetComponent<ZombieAI>();
}

void MonsterHealth::TakeDamage(float damage) {
  if (ZombieAI* ai = zombie.get()) ai->OnDamageTaken();
  hitPoints -= damage;
  // Hits landing before the delayed removal still lower hitPoints but cannot start a second death.
  if (hitPoints > 0.0f || isDead) return;
  isDead = true;
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("IsDead");
  world().Destroy(&gameObject(), removeenemytime);
}

}  // namespace bs
