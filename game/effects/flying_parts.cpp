/*
 * Sinks a piece of debris in two stages: the first contact with water strips its physics and sets
 * a flag, after which each fixed step moves the piece by hand until it is deep enough to destroy.
 */
#include "game/effects/flying_parts.h"

#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "game/effects/particle_efects.h"
#include "game/effects/sink_piece.h"

namespace bs {

void FlyingParts::OnCollisionEnter(Collision& collision) {
  if (sinking_ || !collision.gameObject().CompareTag("Water")) return;
  sink_piece::RemovePhysics(gameObject());
  if (ParticleEfects* pool = ParticleEfects::Instance(world())) {
    pool->PlayWaterSplashAtPoint(collision.point() + Vec3::up() * kSplashRise);
  }
  sinking_ = true;
}

void FlyingParts::FixedUpdate() {
  if (!sinking_ || gone_) return;
  Transform& t = transform();
  if (t.position().y > kGoneDepth) {
    t.Translate(Vec3::down() * (kSinkSpeed * world().time().deltaTime()), Space::kWorld);
    return;
  }
  // Set along with Destroy, so that a further fixed step before the object is gone does not ask
  // for its removal again.
  gone_ = true;
  world().Destroy(&gameObject());
}

}  // namespace bs
