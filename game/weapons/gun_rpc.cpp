/*
 * Turns gun messages into balls in flight on this peer. Awake ties the message names to their
 * handlers, which take a ball from the pool, place it at the muzzle facing the target and start
 * its flight. Deck-gun shots arrive as a target and are solved here for angle and speed, whereas
 * broadside shots arrive with both already worked out and are moved ahead by the message's age.
 * The deck-gun launch and the AI gun settings are static, so that offline ships can use them
 * without a message.
 */
#include "game/weapons/gun_rpc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "game/data/secure_prefs.h"
#include "game/effects/particle_efects.h"
#include "game/ships/battle_control.h"
#include "game/weapons/ball_long_range.h"
#include "game/weapons/ball_short_range.h"
#include "game/weapons/gun.h"
#include "net/network_service.h"
#include "net/network_view.h"

namespace bs {

namespace {

// The same conversions both aim paths and every peer use, so all agree on the arc.
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;

}  // namespace

float GunRPC::ShootingAngle(float distance, float time, float displacement) {
  // In the given time the ball falls 5 * t * t, so it must be aimed that much above the target.
  // For distance 100, time 2 and no height difference this is atan(20 / 100), about 11.3 degrees.
  return std::atan((displacement + kHalfGravity * time * time) / distance) * kRadToDeg;
}

float GunRPC::ProjectileSpeed(float angle, float distance, float time) {
  // The horizontal part of the speed has to cover the distance in the given time. In the same
  // example that is 50 a second, so the launch speed is about 51.
  return distance / (std::cos(angle * kDegToRad) * time);
}

void GunRPC::Awake() {
  auto* view = GetComponent<net::NetworkView>();
  if (view == nullptr) {
    world().log().Warn(name() + ": gun messages need a networked view on the ship");
    return;
  }
  // These names must match the strings that Gun sends, and the handlers' parameters must match the
  // order of its arguments.
  view->RegisterRemote("ShootLR", this, &GunRPC::ShootLR);
  view->RegisterRemote("ShootSR", this, &GunRPC::ShootSR);
  view->RegisterRemote("sincAiGun", this, &GunRPC::sincAiGun);
}

GameObject* GunRPC::LaunchLongRange(World& world, net::NetworkView* shooter, Vec3 from,
                                    Vec3 hitPoint, float distance, int damage) {
  ParticleEfects* pool = ParticleEfects::Instance(world);
  if (pool == nullptr) return nullptr;
  GameObject* ball_object = pool->GetLongRangeBall();
  if (ball_object == nullptr) return nullptr;
  auto* ball = ball_object->GetComponent<BallLongRange>();
  if (ball == nullptr) return ball_object;
  Transform& place = ball_object->transform();
  place.SetPositionAndRotation(from, Quat::Identity());
  // The target is brought to the muzzle's height so that LookAt turns the ball in heading alone;
  // the elevation goes to StartFlight as an angle.
  const Vec3 level_target{hitPoint.x, from.y, hitPoint.z};
  // A target straight above or below leaves no heading to face, and the ball keeps the identity
  // rotation.
  if (level_target != from) place.LookAt(level_target);
  const float time = ball->FlightTime;
  // The flight time is fixed by the ball, so a farther target means a faster ball, not a longer
  // flight. A muzzle above the target gives a negative height difference and a flatter shot.
  const float angle = ShootingAngle(distance, time, hitPoint.y - from.y);
  const float speed = ProjectileSpeed(angle, distance, time);
  if (!std::isfinite(angle) || !std::isfinite(speed)) {
    // A shot with no arc (no distance to cover) is not flown.
    world.log().Warn("ShootLR without a flight path: distance " + std::to_string(distance));
    // The ball has already left the pool at this point, so it is handed back before giving up.
    pool->ReturnToPool(*ball_object);
    return nullptr;
  }
  ball->ShootersNetView = shooter;
  ball->StartFlight(speed, angle, damage);
  return ball_object;
}

void GunRPC::ShootLR(Vec3 from, Vec3 hitPoint, float distance, int damage,
                     const net::MessageInfo& /*info*/) {
  // Deck-gun balls fly their fixed time from the moment the message arrives.
  LaunchLongRange(world(), GetComponent<net::NetworkView>(), from, hitPoint, distance, damage);
}

void GunRPC::ShootSR(Vec3 from, Quat fromRot, float angle, float speed, int damage,
                     const net::MessageInfo& info) {
  // Checked before the pool is asked, so a dropped message takes no ball out of it.
  if (!std::isfinite(angle) || !std::isfinite(speed)) {
    world().log().Warn("ShootSR dropped: angle or speed is not a number");
    return;
  }
  ParticleEfects* pool = ParticleEfects::Instance(world());
  if (pool == nullptr) return;
  GameObject* ball_object = pool->GetShortRangeBall();
  if (ball_object == nullptr) return;
  auto* ball = ball_object->GetComponent<BallShortRange>();
  if (ball == nullptr) return;
  ball_object->transform().SetPositionAndRotation(from, fromRot);
  // Every peer shows the ball where the shooter's ball is now.
  float delay = 0.0f;
  // With network time 12.5 and a timestamp of 12.3 the ball starts 0.2 seconds into its flight; a
  // timestamp of 12.6 gives 0. In the tutorial, or without a network, the delay stays 0.
  auto* network = world().FindSystem<net::NetworkService>();
  if (!world().Get<BattleControl>().IsTutorial() && network != nullptr) {
    // A sender's clock a little ahead never starts the ball behind its muzzle.
    delay = std::max(0.0f, static_cast<float>(network->time() - info.timestamp));
  }
  // Set before StartFlight, so the flight begins with this shot's shooter.
  ball->ShootersNetView = GetComponent<net::NetworkView>();
  ball->StartFlight(angle, delay, speed, damage);
}

void GunRPC::sincAiGun(int damage, float maxRange) {
  SetAiGun(gameObject(), damage, maxRange);
}

void GunRPC::SetAiGun(GameObject& ship, int damage, float maxRange) {
  ship.world().log().Info("sincAiGun = " + std::to_string(damage) + " " +
                          SecurePrefs::FloatText(maxRange));
  for (Gun* gun : ship.GetComponentsInChildren<Gun>(true)) {
    // Broadsides keep their own values, and the deck gun's reload time is not touched.
    if (gun->ThisGun != Gun::GunType::LongRangeGun) continue;
    gun->SetDamage(damage);
    gun->SetMaxRange(maxRange);
  }
}

}  // namespace bs
