/*
 * Polls the creature's health each frame and plays out its death once.
 */
#include "game/ai/monster_hit_volume.h"

#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "game/offline/level_goals.h"

namespace bs {

void Monster_Health::Start() {
  animator = GetComponentInParent<Animator>();
  goals = GetComponentInParent<LevelGoals>();
}

void Monster_Health::Update() {
  // With the default 100 health and 25 per hit, the fourth hit gets past this test; dying_ then
  // blocks later frames.
  if (heatlh > 0 || dying_) return;
  dying_ = true;
  StartRoutine("Die", Die());
}

Routine Monster_Health::Die() {
  if (Animator* body = animator.get()) body->SetBool("IsDead", true);
  co_await WaitSeconds{kDeathSeconds};
  Transform* parent = transform().parent();
  world().Destroy(parent != nullptr ? &parent->gameObject() : &gameObject());
  if (LevelGoals* level = goals.get()) --level->totalMonsters;
}

}  // namespace bs
