/*
 * Drives a navigation agent at the player in stages: a delay, a chase, then a halt with the guns
 * opened. isNearToPlayer latches the halt and shuts off both the chase and the path reset.
 */
#include "game/ai/follow_player.h"

#include <string>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/ai/new_ai.h"

namespace bs {

void FollowPlayer::Start() {
  startFollow = startFiring = isNearToPlayer = pathReset = false;
  if (!enemy) enemy = GetComponent<NavMeshAgent>();
  StartRoutine("StartFollowing", StartFollowing());
}

Routine FollowPlayer::StartFollowing() {
  co_await WaitSeconds{kFollowAfter};
  startFollow = true;
}

void FollowPlayer::Update() {
  GameObject* player = Player.get();
  NavMeshAgent* agent = enemy.get();
  if (!startFollow || player == nullptr || agent == nullptr) return;
  const Vec3 target = player->transform().position();
  const float d = Vec3::Distance(transform().position(), target);
  if (d < kChaseReach && !isNearToPlayer) {
    pathReset = false;
    if (!chasing_) Tell("gives chase to the player", d);
    chasing_ = true;
    agent->SetDestination(target);
  }
  // A player first met at 120 units passes both distance tests in one frame: the chase is logged
  // and a destination set, then the agent is stopped.
  if (d < kFiringDistance) {
    const Vec3 way{target.x - transform().position().x, 0.0f, target.z - transform().position().z};
    if (way.sqrMagnitude() > 0.0f) agent->transform().SetRotation(Quat::LookRotation(way));
    agent->SetIsStopped(true);
    // StartAi begins again with a wait of at least 5 seconds, so calling it each frame would keep
    // the gun silent.
    if (!startFiring) {
      startFiring = true;
      isNearToPlayer = true;
      Tell("stops and opens fire on the player", d);
      if (auto* gunner = GetComponent<NewAI>()) gunner->StartAi();
    }
  }
  // pathReset limits the clearing to once per escape; a new approach lowers it again and logs a
  // new chase.
  if (d >= kChaseReach && !isNearToPlayer && !pathReset) {
    pathReset = true;
    chasing_ = false;
    agent->SetIsStopped(false);
    agent->ResetPath();
  }
}

void FollowPlayer::Tell(const char* what, float distance) {
  const Vec3 at = transform().position();
  world().log().Info(gameObject().name() + " at " + std::to_string(Mathf::RoundToInt(at.x)) + ", " +
                     std::to_string(Mathf::RoundToInt(at.z)) + " " + what + " " +
                     std::to_string(Mathf::RoundToInt(distance)) + " m away");
}

}  // namespace bs
