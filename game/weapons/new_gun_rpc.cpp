/*
 * Forwards an offline ship's deck-gun calls to the static functions of GunRPC, so both kinds of
 * ship share one launch calculation.
 */
#include "game/weapons/new_gun_rpc.h"

#include "engine/core/world.h"
#include "game/weapons/gun_rpc.h"
#include "net/network_view.h"

namespace bs {

void NewGunRpc::ShootLR(Vec3 from, Vec3 hitPoint, float distance, int damage) {
  GunRPC::LaunchLongRange(world(), GetComponent<net::NetworkView>(), from, hitPoint, distance,
                          damage);
}

void NewGunRpc::sincAiGun(int damage, float maxRange) {
  GunRPC::SetAiGun(gameObject(), damage, maxRange);
}

}  // namespace bs
