#include "game/ai/follow_player.h"

#include "engine/core/world.h"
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
    agent->SetDestination(target);
  }
  if (d < kFiringDistance) {
    const Vec3 way{target.x - transform().position().x, 0.0f, target.z - transform().position().z};
    if (way.sqrMagnitude() > 0.0f) agent->transform().SetRotation(Quat::LookRotation(way));
    agent->SetIsStopped(true);
    if (!startFiring) {
      startFiring = true;
      isNearToPlayer = true;
      if (auto* gunner = GetComponent<NewAI>()) gunner->StartAi();
    }
  }
  if (d >= kChaseReach && !isNearToPlayer && !pathReset) {
    pathReset = true;
    agent->SetIsStopped(false);
    agent->ResetPath();
  }
}

}  // namespace bs
