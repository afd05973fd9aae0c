/*
 * Runs one gun group: it sets up the values of the local player's guns, tracks the reload of the
 * barrels and turns a shot into a message or, for an offline AI ship, a direct launch. A player's
 * shot first takes the current barrel through isReadyToFire, which starts the reload and indicator
 * routines, then sends the message, and then moves gunIndex on. The routines and the firing code
 * share gunShootTimes, which stays empty until RestartGuns fills it. AI deck guns bypass both the
 * reload check and the barrel turn.
 */
#include "game/weapons/gun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/ui/image.h"
#include "game/core/battle_bonus.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/ball_short_range_path.h"
#include "game/weapons/new_gun_rpc.h"
#include "game/weapons/offline_ai_gunner.h"
#include "game/weapons/reload_indicators.h"
#include "net/network_view.h"

namespace bs {

namespace {

// A stored upgrade value into its range; an unreadable one counts as the lowest.
float Clamped(float value, float lo, float hi) {
  // The NaN test is needed because std::clamp would hand a NaN straight back.
  return std::isnan(value) ? lo : std::clamp(value, lo, hi);
}

int ClampedDamage(float value, int lo, int hi) {
  // Clamping comes before the cast, so the float always fits an int. With the default rounding
  // mode halves go to the even number: 22.5 becomes 22.
  return static_cast<int>(
      std::nearbyint(Clamped(value, static_cast<float>(lo), static_cast<float>(hi))));
}

}  // namespace

void Gun::Start() {
  Transform& root = transform().root();
  shipController = root.gameObject().GetComponent<ShipController>();
  myNetView = root.gameObject().GetComponent<net::NetworkView>();
  world().log().Info(name() + " " + root.gameObject().name());
  // Other ships' groups get no barrel states here, and with an empty gunShootTimes isReadyToFire
  // refuses to fire.
  if (shipController && shipController->IsMine() && !shipController->IsAi) SetUpPlayerGuns();
}

void Gun::SetUpPlayerGuns() {
  World& w = world();
  const GameData& data = GameData::Of(w);
  if (ThisGun == GunType::LongRangeGun) {
    // The limits apply to the stored values alone. A bonus is added afterwards and may pass them:
    // a damage of 35 can become 40, and a reload of 5 seconds can drop to 4.
    SetDamage(ClampedDamage(SecurePrefs::GetFloat(w, pref_keys::kLongRangeDamage), 20, 35));
    SetMaxRange(Clamped(SecurePrefs::GetFloat(w, pref_keys::kLongRangeRange), 150.0f, 300.0f));
    SetRateOfFire(
        Clamped(std::fabs(SecurePrefs::GetFloat(w, pref_keys::kLongRangeRofForGuns)), 5.0f, 6.5f));
    // One leaderboard bonus at most for the deck gun: damage before range before reload.
    if (HasBonus(data, BattleBonus::kLongRangeGunsDamage)) {
      SetDamage(Damage() + 5);
    } else if (HasBonus(data, BattleBonus::kLongRangeGunsRange)) {
      SetMaxRange(MaxRange() + 50.0f);
    } else if (HasBonus(data, BattleBonus::kLongRangeGunsRateOfFire)) {
      SetRateOfFire(RateOfFire() - 1.0f);
    }
    if (MaxRangeGraphic) {
      // The range is a radius, so the scale is twice that: 200 gives 400 along x and z. This comes
      // after the bonuses so that the circle includes them.
      MaxRangeGraphic->transform().SetLocalScale({2.0f * MaxRange(), 1.0f, 2.0f * MaxRange()});
    }
  } else {
    SetDamage(ClampedDamage(SecurePrefs::GetFloat(w, pref_keys::kShortRangeDamage), 10, 25));
    SetMaxRange(Clamped(SecurePrefs::GetFloat(w, pref_keys::kShortRangeRange), 50.0f, 155.0f));
    SetRateOfFire(
        Clamped(std::fabs(SecurePrefs::GetFloat(w, pref_keys::kShortRangeRofForGuns)), 2.0f, 3.5f));
    if (auto* path = GetComponent<BallShortRangePath>()) path->SetEnabled(true);
    // One leaderboard bonus at most for a broadside: damage before range before reload.
    if (HasBonus(data, BattleBonus::kShortRangeGunsDamage)) {
      SetDamage(Damage() + 5);
    } else if (HasBonus(data, BattleBonus::kShortRangeGunsRange)) {
      SetMaxRange(MaxRange() + 25.0f);
    } else if (HasBonus(data, BattleBonus::kShortRangeGunsRateOfFire)) {
      SetRateOfFire(RateOfFire() - 1.0f);
    }
  }
  // The indicator has to be fetched before RestartGuns, which empties it.
  shootIndicator = w.Get<ReloadIndicators>().ShootIndicator(ThisGun);
  RestartGuns();
}

void Gun::RestartGuns() {
  // Reloads of the old barrel states no longer mean anything.
  StopRoutine("setRateOfFire");
  StopRoutine("animateShootIndicator");
  // A fresh barrel is ready although its ReadyTime is 0, so readiness must be read from IsReady.
  // gunIndex is left alone, and the turn goes on from the same barrel.
  gunShootTimes.assign(Guns.size(), GunShootTime{true, 0.0f});
  if (shootIndicator) shootIndicator->SetFillAmount(0.0f);
  BulletCount = kFullBullets;
}

// A true result uses up the barrel's readiness, so call this last, once nothing else can stop the
// shot. An index outside the barrel states gives false.
bool Gun::isReadyToFire() {
  if (gunIndex < 0 || gunIndex >= static_cast<int>(gunShootTimes.size())) return false;
  GunShootTime& barrel = gunShootTimes[static_cast<std::size_t>(gunIndex)];
  if (!barrel.IsReady || BulletCount <= 0) return false;
  barrel.IsReady = false;
  // A group that is not in the scene keeps the barrel unready until the guns are restarted.
  if (gameObject().activeInHierarchy()) {
    // The reload is started before the indicator. With a single barrel both use the same
    // ReadyTime, and a value of 1 left from the previous reload would end the indicator's loop at
    // once.
    StartRoutine("setRateOfFire", setRateOfFire(gunIndex));
    StartRoutine("animateShootIndicator", animateShootIndicator(gunIndex));
  }
  return true;
}

Routine Gun::setRateOfFire(int barrel) {
  const auto index = static_cast<std::size_t>(barrel);
  if (index >= gunShootTimes.size()) co_return;
  gunShootTimes[index].ReadyTime = 0.0f;
  // The index is tested again after each wait, because RestartGuns may have replaced the list in
  // the meantime.
  while (index < gunShootTimes.size() && gunShootTimes[index].ReadyTime < 1.0f) {
    // RateOfFire is the reload time in seconds: at 5 seconds, a frame of 0.02 adds 0.004, so 250
    // such frames reload the barrel. A changed value takes effect from the next frame.
    gunShootTimes[index].ReadyTime += world().time().deltaTime() / RateOfFire();
    co_await NextFrame{};
  }
  if (index < gunShootTimes.size() && BulletCount > 0) gunShootTimes[index].IsReady = true;
}

Routine Gun::animateShootIndicator(int barrel) {
  const int count = static_cast<int>(gunShootTimes.size());
  int watched = barrel;
  if (count >= 2) {
    // With several barrels the indicator follows the one that fires next, not the one that just
    // fired: of three, barrel 2 is followed by barrel 0.
    watched = barrel + 1 < count ? barrel + 1 : 0;
    // A barrel that has not fired since the restart still has ReadyTime 0, and the loop below
    // would show it as a full wait.
    if (gunShootTimes[static_cast<std::size_t>(watched)].IsReady) co_return;
  }
  const auto index = static_cast<std::size_t>(watched);
  while (index < gunShootTimes.size() && gunShootTimes[index].ReadyTime < 1.0f) {
    // The fill runs backwards, from full right after the shot to empty when reloaded.
    if (shootIndicator) shootIndicator->SetFillAmount(1.0f - gunShootTimes[index].ReadyTime);
    co_await NextFrame{};
  }
  if (shootIndicator) shootIndicator->SetFillAmount(0.0f);
}

void Gun::NextBarrel() {
  ++gunIndex;
  // The wrap also keeps the index at 0 for a group with no barrels.
  if (gunIndex >= static_cast<int>(Guns.size())) gunIndex = 0;
}

Transform* Gun::SpawnTransform(int index) const {
  if (index < 0 || index >= static_cast<int>(Guns.size())) return nullptr;
  GameObject* barrel = Guns[static_cast<std::size_t>(index)].get();
  if (barrel == nullptr) return nullptr;
  Transform* spawn = barrel->transform().Find(kSpawnPath);
  return spawn != nullptr ? spawn : &barrel->transform();
}

Vec3 Gun::SpawnPoint(int index) const {
  Transform* spawn = SpawnTransform(index);
  return spawn != nullptr ? spawn->position() : transform().position();
}

void Gun::ShootLongRange(Vec3 hitPoint, bool isAi) {
  const Vec3 from = SpawnPoint(gunIndex);
  if (isAi) {
    // Offline AI ship: the ship is the group's grandparent and fires without messages.
    Transform* parent = transform().parent();
    Transform* ship = parent != nullptr ? parent->parent() : nullptr;
    if (ship == nullptr) return;
    auto* gunner = ship->gameObject().GetComponent<OfflineAiGunner>();
    auto* rpc = ship->gameObject().GetComponent<NewGunRpc>();
    // The damage is read again for each shot, so a change in the gunner reaches the next ball.
    if (gunner != nullptr) SetDamage(gunner->damage());
    if (rpc != nullptr) {
      rpc->ShootLR(from, hitPoint, Vec3::Distance(ship->position(), hitPoint), Damage());
    }
    return;
  }
  if (!shipController || !myNetView) return;
  const Vec3 ship_position = shipController->transform().position();
  const float distance = Vec3::Distance(ship_position, hitPoint);
  if (shipController->IsAi) {
    // The AI captain keeps its own timing and range.
    myNetView->RPC("ShootLR", net::RpcTarget::kAll, true, from, hitPoint,
                   Vec3::Distance(from, hitPoint), Damage());
    return;
  }
  // Range is judged from the ship's position, while the distance sent is measured from the barrel.
  if (distance < MaxRange()) {
    if (!isReadyToFire()) return;
    myNetView->RPC("ShootLR", net::RpcTarget::kAll, true, from, hitPoint,
                   Vec3::Distance(from, hitPoint), Damage());
  } else {
    if (!isReadyToFire()) return;
    // Beyond the range the ball flies to the range limit on the same line.
    const Vec3 target = Vec3::LerpUnclamped(ship_position, hitPoint, MaxRange() / distance);
    myNetView->RPC("ShootLR", net::RpcTarget::kAll, true, from, target,
                   std::clamp(Vec3::Distance(from, hitPoint), 0.0f, MaxRange()), Damage());
  }
  NextBarrel();
}

float Gun::ShortRangeSpeed(float angle, float distance) {
  // Solves range = v * v * sin(2a) / 10 for v. At 15 degrees and 100 units this is sqrt(1000 /
  // 0.5), about 44.7. An angle of 0 gives no finite speed, and GunRPC::ShootSR drops such a shot.
  return std::sqrt(distance * 10.0f / std::sin(2.0f * angle * Mathf::kDeg2Rad));
}

void Gun::ShootShortRange() {
  // The view is tested first, so a group without one does not use up its barrel.
  if (!myNetView || !isReadyToFire()) return;
  Transform* spawn = SpawnTransform(gunIndex);
  const Vec3 p = spawn != nullptr ? spawn->position() : transform().position();
  const Vec3 euler = spawn != nullptr ? spawn->eulerAngles() : transform().eulerAngles();
  // A pitch of 350 becomes 10 degrees up, 5 becomes -5, and 0 becomes 360, which is the same
  // direction as 0.
  const float x = euler.x;
  // A positive pitch lowers the barrel, so a raised barrel reads just under 360.
  const float angle = (x > 0.0f && x < 180.0f) ? -x : 360.0f - x;
  // The speed comes from the elevation limit, not the current aim. Raising or lowering the barrel
  // therefore changes the reach and leaves the speed alone.
  const float speed = ShortRangeSpeed(std::fabs(MaxNegRotX), MaxRange());
  // The rotation carries just the heading; the elevation travels separately as angle.
  myNetView->RPC("ShootSR", net::RpcTarget::kAll, true, p, Quat::Euler(0.0f, euler.y, 0.0f), angle,
                 speed, Damage());
  NextBarrel();
}

void Gun::OnPlayerJoined(const net::NetPlayer& player) {
  if (ThisGun != GunType::LongRangeGun || !shipController || !shipController->IsAi) return;
  // Only the controlling peer answers, so the newcomer is not sent the values by every peer.
  if (!myNetView || !myNetView->isMine()) return;
  myNetView->RPC("sincAiGun", player, true, Damage(), MaxRange());
}

}  // namespace bs
