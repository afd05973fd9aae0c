/*
 * Flies one pooled ball along its arc and settles what it strikes. Activation starts the smoke
 * trail and sets the volumes; StartFlight then runs blabla, which moves the visible ball each
 * frame, tests the stretch it flew and passes a hit to Hit. Hit answers whether the flight is
 * over, and autoDestruckt then gives the object back. Ship damage takes one of two ways: directly
 * in the level scene, or elsewhere through ScoreHit on the peer that controls the shooter.
 */
#include "game/weapons/ball_long_range.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "game/core/game_data.h"
#include "game/core/scene_index.h"
#include "game/data/pref_keys.h"
#include "game/effects/particle_efects.h"
#include "game/ships/offline_ai_target.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/ball_arc.h"
#include "game/weapons/ball_hits.h"
#include "game/weapons/ball_sounds.h"
#include "game/weapons/child_link.h"
#include "game/weapons/sea_creature_target.h"
#include "net/network_view.h"

namespace bs {

// The inversion belongs to Awake, which runs once per object: repeated at each activation, it
// would flip the mask back on every second use of a pooled ball.
void BallLongRange::Awake() {
  // The template names what to pass through; the line test takes the rest.
  IgnoreLayers = ~IgnoreLayers;
}

// Reads the sound setting at each activation, so a reused ball follows a changed setting. Any
// value but 1 mutes both sources.
void BallLongRange::OnEnable() {
  StartRoutine("Smoke", Smoke());
  const int sounds =
      Preferences::Of(world()).GetInt(pref_keys::kSounds.name, pref_keys::kSounds.default_value);
  const float volume = sounds == 1 ? 1.0f : 0.0f;
  if (CloseSound) CloseSound->SetVolume(volume);
  if (FarSound) FarSound->SetVolume(volume);
}

Routine BallLongRange::Smoke() {
  // Held for the whole trail: the place lives as long as the World.
  const ParticleEfects::Place& pools = ParticleEfects::PlaceOf(world());
  ChildLink visible;
  co_await NextFixedStep{};
  while (true) {
    // Read afresh each step, since the current pool may be absent or replaced while the trail
    // runs; without one the step just leaves no smoke.
    ParticleEfects* pool = pools.current;
    if (pool != nullptr) {
      if (GameObject* ball = visible.Get(CnnBll, transform()))
        pool->PlayBallLongRangeSmokeAtPoint(ball->transform().position());
    }
    co_await NextFixedStep{};
  }
}

void BallLongRange::StartFlight(float speed, float angle, int damage) {
  StartRoutine("blabla", blabla(speed, angle, damage));
  ball_sounds::PlayLaunch(world(), CloseSound.get(), CloseSounds, FarSound.get(), FarSounds);
}

void BallLongRange::autoDestruckt() {
  // Also called from blabla itself, which returns straight afterwards.
  StopRoutine("blabla");
  if (ParticleEfects* pool = ParticleEfects::Instance(world())) {
    pool->ReturnToPool(gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

Routine BallLongRange::blabla(float v, float a, int damage) {
  const float rad = a * Mathf::kDeg2Rad;
  World& w = world();
  PhysicsWorld* physics = nullptr;
  ChildLink link;
  float t = 0.0f;
  Vec3 last;
  while (true) {
    co_await NextFrame{};
    if (t >= kMaxFlightSeconds) {
      autoDestruckt();
      co_return;
    }
    t += w.time().deltaTime();
    const Transform& frame = transform();
    GameObject* visible = link.Get(CnnBll, frame);
    if (visible == nullptr) co_return;
    const auto [start, end] = MoveAlongArc(frame, visible->transform(), last, ArcPoint(v, rad, t));
    if (physics == nullptr) physics = &PhysicsWorld::Of(w);
    // Testing the whole stretch, not just the new place, keeps a fast ball from jumping over a
    // thin collider: at 100 units a second and a 0.02 s frame it moves about 2 units at once.
    auto hit = physics->Linecast(start, end, IgnoreLayers);
    if (hit && Hit(*hit, damage)) {
      autoDestruckt();
      co_return;
    }
  }
}

bool BallLongRange::Hit(const RaycastHit& hit, int damage) {
  GameObject& object = hit.collider->gameObject();
  net::NetworkView* shooter = ShootersNetView.get();
  if (ball_hits::IsShootersShip(object, shooter)) return false;
  World& w = world();
  w.log().Info("+++++++++++++++++++ HIT on Ship Ready+++++++++++++++++++++" + object.name());
  ParticleEfects* pool = ParticleEfects::Instance(w);
  if (object.CompareTag("Water")) {
    if (pool != nullptr) pool->PlayWaterSplashAtPoint(hit.point + Vec3::up() * kSplashRise);
  } else if (object.CompareTag("Monster")) {
    if (auto* creature = object.GetComponentInParent<SeaCreatureTarget>()) {
      // Taken before TakeHit, so the reward is the one that held before this hit.
      rewards = creature->DamageReward();
      creature->TakeHit();
    }
    if (pool != nullptr) pool->PlayExplosionAtPoint(hit.point);
    ball_hits::FlyGold(w, hit.point, rewards);
  } else if (object.CompareTag("Ship")) {
    if (pool != nullptr) pool->PlayExplosionAtPoint(hit.point);
    ShipController* target = ball_hits::HitShip(object);
    if (w.scenes().activeSceneIndex() == scene_index::kLevel) {
      if (target != nullptr) {
        // In the level scene the damage is applied without a network message, a team test or
        // points from here.
        target->ApplyDamage(damage, 0);
      } else if (OfflineAiTarget* ai = ball_hits::OfflineAiShip(object)) {
        ai->ApplyDamage(damage);
      }
    } else if (target != nullptr && ball_hits::ShooterControlledHere(shooter) &&
               !ball_hits::SameTeam(w, *shooter, *target)) {
      // Just the peer controlling the shooter gets here, so a shot flown on several peers is
      // scored once. That test also proves shooter is not null before SameTeam and this call
      // dereference it.
      ball_hits::ScoreHit(w, *shooter, *target, damage, target->DamageReward(), true, hit.point);
    }
  } else if (pool != nullptr) {
    pool->PlayExplosionAtPoint(hit.point);
  }
  // The flight ends even where no damage was dealt, as on a teammate's ship.
  return true;
}

}  // namespace bs
