/*
 * Flies one ball along an arc that may be entered partway, and settles its single hit. StartFlight
 * runs blabla, which moves the visible ball each frame and tests the stretch it flew; the first
 * thing struck goes to Hit and the flight ends through autoDestruckt, whatever it was. Effects and
 * fires appear wherever the flight runs, while ScoreHit is called only where the shooter is
 * controlled.
 */
#include "game/weapons/ball_short_range.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/core/scene_index.h"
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

void BallShortRange::Awake() {
  // Linecast wants the layers to test, whereas the template names those to pass through. Flipping
  // twice would restore the old mask, so this must run once per object.
  IgnoreLayers = ~IgnoreLayers;
  // Once per ball object, not per flight.
  Invoke("autoDestruckt", kLifeSeconds, [this] { autoDestruckt(); });
}

void BallShortRange::OnEnable() {
  StartRoutine("Smoke", Smoke());
}

Routine BallShortRange::Smoke() {
  // Held for the whole trail: the place lives as long as the World.
  const ParticleEfects::Place& pools = ParticleEfects::PlaceOf(world());
  ChildLink visible;
  co_await NextFixedStep{};
  while (true) {
    ParticleEfects* pool = pools.current;
    if (pool != nullptr) {
      if (GameObject* ball = visible.Get(CnnBll, transform()))
        pool->PlayBallSmallRangeSmokeAtPoint(ball->transform().position());
    }
    co_await NextFixedStep{};
  }
}

void BallShortRange::StartFlight(float angle, float delay, float speed, int damage) {
  StartRoutine("blabla", blabla(angle, delay, speed, damage));
  ball_sounds::PlayLaunch(world(), CloseSound.get(), CloseSounds, FarSound.get(), FarSounds);
}

void BallShortRange::autoDestruckt() {
  // The timer set in Awake can call this in mid-flight, so the routine is stopped before the ball
  // goes back.
  StopRoutine("blabla");
  if (ParticleEfects* pool = ParticleEfects::Instance(world())) {
    pool->ReturnToPool(gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

Routine BallShortRange::blabla(float a, float delay, float v, int damage) {
  const float rad = a * Mathf::kDeg2Rad;
  World& w = world();
  PhysicsWorld* physics = nullptr;
  ChildLink link;
  // The arc clock starts at delay, so the ball does not wait but begins further along: with a
  // delay of 0.1 and a first frame of 0.02 s, its first place is the arc at 0.12 s.
  float t = delay;
  Vec3 last;
  while (true) {
    // The limit counts arc time, so the starting delay uses up part of it.
    if (t >= kMaxFlightSeconds) {
      autoDestruckt();
      co_return;
    }
    co_await NextFrame{};
    t += w.time().deltaTime();
    const Transform& frame = transform();
    GameObject* visible = link.Get(CnnBll, frame);
    if (visible == nullptr) co_return;
    const auto [start, end] = MoveAlongArc(frame, visible->transform(), last, ArcPoint(v, rad, t));
    if (physics == nullptr) physics = &PhysicsWorld::Of(w);
    if (auto hit = physics->Linecast(start, end, IgnoreLayers)) {
      Hit(*hit, damage);
      autoDestruckt();
      co_return;
    }
  }
}

// Each tag is handled in turn and returns early: water gets a splash, a monster takes the hit
// without an explosion, and whatever is left explodes before the ship tests begin.
void BallShortRange::Hit(const RaycastHit& hit, int damage) {
  GameObject& object = hit.collider->gameObject();
  World& w = world();
  ParticleEfects* pool = ParticleEfects::Instance(w);
  if (object.CompareTag("Water")) {
    if (pool != nullptr) pool->PlayWaterSplashAtPoint(hit.point + Vec3::up() * kSplashRise);
    return;
  }
  if (object.CompareTag("Monster")) {
    if (auto* creature = object.GetComponentInParent<SeaCreatureTarget>()) creature->TakeHit();
    return;
  }
  if (pool != nullptr) pool->PlayExplosionAtPoint(hit.point);
  if (!object.CompareTag("Ship")) return;
  net::NetworkView* shooter = ShootersNetView.get();
  // Bursting on its own ship does no harm.
  if (ball_hits::IsShootersShip(object, shooter)) return;
  ShipController* target = ball_hits::HitShip(object);
  if (target == nullptr) {
    // A campaign AI ship has no networked view: its damage is applied here, directly.
    if (w.scenes().activeSceneIndex() == scene_index::kLevel) {
      if (OfflineAiTarget* ai = ball_hits::OfflineAiShip(object)) ai->ApplyDamage(damage);
    }
    return;
  }
  // Control is tested first because it also proves shooter is not null, which the calls inside
  // rely on.
  if (ball_hits::ShooterControlledHere(shooter)) {
    if (ball_hits::SameTeam(w, *shooter, *target)) return;
    // Half the reward, with ties going to the even number in the default rounding mode: 15 gives
    // 7.5 and then 8, while 5 gives 2.5 and then 2.
    const int points = static_cast<int>(std::nearbyint(target->DamageReward() * 0.5f));
    ball_hits::ScoreHit(w, *shooter, *target, damage, points, false, hit.point);
  }
  // Outside the control test, so a peer that merely watches the shot lights the fire too.
  SetFire(*target, hit.point);
}

void BallShortRange::SetFire(ShipController& ship, Vec3 point) {
  // The ship's own Flames reference comes first; the child named kFlames is the fallback, and with
  // neither there is no fire.
  Transform* flames = ship.Flames ? &ship.Flames->transform() : ship.transform().Find(kFlames);
  if (flames == nullptr || ShipsFireTemplate.empty()) return;
  GameObject* fire = world().prefabs().Instantiate(ShipsFireTemplate, point, Quat::Identity());
  if (fire == nullptr) return;
  // As a child of the holder the fire moves with the ship. New fires join at the end, which keeps
  // child 0 the oldest.
  fire->transform().SetParent(flames);
  // Each call adds one fire and removes at most one, so a holder within the limit stays within it.
  if (flames->childCount() > kMaxFires) {
    // The oldest fire goes out; taken off the holder now so a second hit this frame counts
    // right.
    GameObject& oldest = flames->GetChild(0)->gameObject();
    oldest.transform().SetParent(nullptr);
    oldest.SetActive(false);
    world().Destroy(&oldest);
  }
}

}  // namespace bs
