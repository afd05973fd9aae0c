/*
 * Runs one piece of wreckage from flight to sinking. Fly arms it through isStart and leaves a
 * trail; the first sea contact after that sets isSink, which ends the trail and lets Update lower
 * the piece.
 */
#include "game/effects/explosion_ship_parts.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/effects/particle_efects.h"
#include "game/effects/sink_piece.h"

namespace bs {

void ExplosionShipParts::OnEnable() {
  StartRoutine("Fly", Fly());
}

Routine ExplosionShipParts::Fly() {
  co_await WaitSeconds{kArmSeconds};
  isStart = true;
  // Holds the place, not the pool, so each puff uses whichever pool is current by then.
  const ParticleEfects::Place& pools = ParticleEfects::PlaceOf(world());
  while (!isSink) {
    co_await WaitSeconds{kTrailInterval};
    // The piece may have hit the sea during the wait; without this second check one more puff
    // would appear.
    if (isSink) break;
    ParticleEfects* pool = pools.current;
    GameObject* point = FirePoint.get();
    if (pool != nullptr && point != nullptr) {
      pool->PlayShipExplosionTrailAtPoint(point->transform().position());
    }
  }
}

void ExplosionShipParts::Update() {
  if (!isSink) return;
  // World space keeps the motion downward however the piece has tumbled.
  transform().Translate(Vec3::down() * (kSinkSpeed * world().time().deltaTime()), Space::kWorld);
}

void ExplosionShipParts::OnCollisionEnter(Collision& collision) {
  // Contacts before arming are ignored, so a piece thrown out while touching the sea does not sink
  // at once.
  if (isSink || !isStart || collision.gameObject().name() != kSeaName) return;
  if (ParticleEfects* pool = ParticleEfects::Instance(world())) {
    pool->PlayWaterSplashAtPoint(collision.point() + Vec3::up() * kSplashRise);
  }
  sink_piece::RemovePhysics(gameObject());
  isSink = true;
}

}  // namespace bs
