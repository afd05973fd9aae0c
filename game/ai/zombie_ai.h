#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/ships/player_follower.h"

namespace bs {

class Animator;
class MonsterHealth;
class NavMeshAgent;

// A creature that roams until it sees its target within its field of view and sight distance
// with nothing between them, then chases it over the navigation mesh and attacks when close; it
// forgets the target after loseThreshHold seconds without seeing it, and stops for good when
// its MonsterHealth dies. Its animator's "IsAware" and "Attack" bools follow what it does.
class ZombieAI : public Component, public PlayerFollower {
 public:
  // Added to the agent's stopping distance: within it the creature attacks.
  static constexpr float kAttackMargin = 0.2f;

  Ref<GameObject> player;
  float fov = 120.0f;
  float viewDistance = 10.0f;
  float roamSpeed = 1.5f;
  float chaseSpeed = 3.0f;
  float loseThreshHold = 10.0f;
  float loseTimer = 0.0f;
  bool isAware = false;
  bool isDetected = false;
  float attackDistance = 0.0f;
  Ref<GameObject> bloodImg;

  Ref<Animator> animator;
  Ref<NavMeshAgent> agent;
  Ref<MonsterHealth> health;

  void SetPlayer(GameObject* target) override { player = target; }
  void OnAware();
  void OnDamageTaken() { OnAware(); }
  // Called by the attack animation: a creature that is no longer aware stops attacking.
  void AttackPlayer();
  // The sight rule alone: within half the field of view of the bow, nearer than viewDistance,
  // and the line to it meets the target (an object tagged "Player", or the target itself) first.
  bool Sees(const GameObject& target) const;

  void Awake() override;
  void Update() override;

 private:
  void SetAnimatorBool(const char* name, bool value);
  void ShowBlood(bool shown);
};

}  // namespace bs
