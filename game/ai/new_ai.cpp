/*
 * Fires volleys from one endless routine that StartAi restarts and MapEnd stops. Each round waits
 * 5 to 10 seconds, looks the target up anew and spaces its shots 0.1 to 1 second apart.
 */
#include "game/ai/new_ai.h"

#include "engine/core/world.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/gun.h"

namespace bs {

void NewAI::StartAi() {
  StopRoutine("ShootLongRangeGun");
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine("ShootLongRangeGun", ShootLongRangeGun());
}

void NewAI::MapEnd() {
  StopRoutine("ShootLongRangeGun");
}

void NewAI::OnMasterClientChanged(const net::NetPlayer& /*new_master*/) {
  StartAi();
}

Routine NewAI::ShootLongRangeGun() {
  target = nullptr;
  while (true) {
    co_await WaitSeconds{world().rng().Range(5.0f, 10.0f)};
    // The first ship with a controller is the player's; without one the last target stays.
    if (auto* ship = world().FindObjectOfType<ShipController>()) target = &ship->gameObject();
    if (!target) continue;
    for (int shot = 0; shot < NumbOfLongRGuns; ++shot) {
      // The reference is read again for each shot because the ship may be gone after a wait; the
      // volley then runs out without firing.
      if (GameObject* ship = target.get()) aiShootLongRange(*ship);
      co_await WaitSeconds{world().rng().Range(0.1f, 1.0f)};
    }
  }
}

void NewAI::aiShootLongRange(GameObject& ship) {
  Gun* gun = LongRangeGun.get();
  if (gun == nullptr) return;
  const Vec3 aim = ship.transform().position();
  const float distance = Vec3::Distance(transform().position(), aim);
  // Both bounds are strict: a ship at exactly 250 units is not fired on.
  if (!(0.0f < distance && distance < kMaxRange)) return;
  gun->ShootLongRange(aim, true);
  world().log().Info(gameObject().name() + " fires its deck gun at " + ship.name());
}

}  // namespace bs
