/*
 * Steers a creature by the awareness it had when the frame began and only then tests its sight, so
 * a target spotted now is chased from the next update on. isAware drives movement and animation,
 * while isDetected holds the last sight result and decides whether the forget timer runs. Death is
 * checked at the end and switches the component off.
 */
#include "game/ai/zombie_ai.h"

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/animator.h"
#include "game/ai/monster_health.h"

namespace bs {

// References already set are kept; only empty ones are looked up on this object.
void ZombieAI::Awake() {
  if (!animator) animator = GetComponent<Animator>();
  if (!agent) agent = GetComponent<NavMeshAgent>();
  if (!health) health = GetComponent<MonsterHealth>();
}

void ZombieAI::OnAware() {
  loseTimer = 0.0f;
  isAware = true;
  isDetected = true;
}

void ZombieAI::AttackPlayer() {
  if (!isAware) SetAnimatorBool("Attack", false);
}

void ZombieAI::SetAnimatorBool(const char* name, bool value) {
  if (Animator* body = animator.get()) body->SetBool(name, value);
}

void ZombieAI::ShowBlood(bool shown) {
  if (GameObject* blood = bloodImg.get()) blood->SetActive(shown);
}

bool ZombieAI::Sees(const GameObject& target) const {
  const Vec3 from = transform().position();
  const Vec3 to = target.transform().position();
  const float d = Vec3::Distance(from, to);
  const Vec3 local = transform().InverseTransformPoint(to);
  // Half the field of view lies on each side of forward: with a fov of 120, a target 50 degrees
  // off passes and one 60 degrees off fails.
  if (!(Vec3::Angle(Vec3::forward(), local) < fov / 2.0f) || !(d < viewDistance)) return false;
  const auto hit = PhysicsWorld::Of(world()).Linecast(from, to, kEverythingMask);
  if (!hit) return false;
  GameObject& met = hit->collider->gameObject();
  // Comparing the root lets a hit on a child collider of the target count, provided the target is
  // itself a root object.
  return met.CompareTag("Player") || &met.transform().root().gameObject() == &target;
}

void ZombieAI::Update() {
  GameObject* target = player.get();
  NavMeshAgent* legs = agent.get();
  MonsterHealth* life = health.get();
  if (target != nullptr) {
    const float d = Vec3::Distance(transform().position(), target->transform().position());
    attackDistance = d;
    if (isAware) {
      const float reach = legs != nullptr ? legs->stoppingDistance : 0.0f;
      if (d <= reach + kAttackMargin) {
        SetAnimatorBool("IsAware", false);
        SetAnimatorBool("Attack", true);
        ShowBlood(life == nullptr || !life->IsDead());
      } else if (d < viewDistance) {
        SetAnimatorBool("IsAware", true);
        SetAnimatorBool("Attack", false);
        ShowBlood(false);
      }
      if (legs != nullptr) {
        legs->SetDestination(target->transform().position());
        legs->speed = chaseSpeed;
      }
      SetAnimatorBool("IsAware", true);
      if (!isDetected) {
        // Each sighting resets the timer through OnAware, so only unbroken time out of sight adds
        // up: at 0.1 seconds a frame and a threshold of 10, about 100 frames.
        loseTimer += world().time().deltaTime();
        if (loseTimer >= loseThreshHold) {
          loseTimer = 0.0f;
          isAware = false;
        }
      }
    } else {
      SetAnimatorBool("IsAware", false);
      if (legs != nullptr) legs->speed = roamSpeed;
    }
    if (Sees(*target)) {
      OnAware();
    } else {
      isDetected = false;
    }
  }
  if (life != nullptr && life->IsDead()) {
    if (legs != nullptr) legs->speed = 0.0f;
    SetEnabled(false);
  }
}

}  // namespace bs
