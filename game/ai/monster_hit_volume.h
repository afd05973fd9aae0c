#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"
#include "game/weapons/sea_creature_target.h"

namespace bs {

class Animator;
class LevelGoals;

// The hit volume of a sea creature that the player shoots down (its collider is tagged
// "Monster"; the creature's root is its parent). Each cannonball takes takeDamage; the first
// frame at 0 or below starts its death, once: the animator's "IsDead", 3 s, then the creature
// is gone and its level's goal count one lower.
class Monster_Health : public Component, public SeaCreatureTarget {
 public:
  static constexpr float kDeathSeconds = 3.0f;

  // --- set in the template
  int heatlh = 100;
  int takeDamage = 25;
  int DamageReward_ = 10;

  // --- found at start among the parents
  Ref<Animator> animator;
  Ref<LevelGoals> goals;

  int DamageReward() const override { return DamageReward_; }
  void TakeHit() override { heatlh -= takeDamage; }
  bool dying() const { return dying_; }

  void Start() override;
  void Update() override;

 private:
  Routine Die();

  bool dying_ = false;
};

}  // namespace bs
