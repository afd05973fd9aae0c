#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"
#include "game/ships/player_follower.h"

namespace bs {

class NavMeshAgent;

// The hunter's helm of an offline AI ship: 5 s after it starts it chases the player's ship over
// the navigation mesh while it is within 250 units, and once within 150 it stops for good,
// keeps its bow on the player and has its deck gunner (NewAI) open fire. A player who gets away
// beyond 250 before that leaves it waiting with its path cleared. The log says when a chase
// begins and when the ship opens fire.
class FollowPlayer : public Component, public PlayerFollower {
 public:
  static constexpr float kChaseReach = 250.0f;
  static constexpr float kFiringDistance = 150.0f;
  static constexpr float kFollowAfter = 5.0f;

  Ref<GameObject> Player;
  Ref<NavMeshAgent> enemy;
  bool startFollow = false;
  bool startFiring = false;
  bool isNearToPlayer = false;
  bool pathReset = false;

  void SetPlayer(GameObject* player) override { Player = player; }

  void Start() override;
  void Update() override;

 private:
  Routine StartFollowing();
  void Tell(const char* what, float distance);

  bool chasing_ = false;
};

}  // namespace bs
