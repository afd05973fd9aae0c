#include "game/weapons/new_gun_rpc.h"

#include <string>

#include "engine/core/world.h"
#include "game/data/secure_prefs.h"
#include "game/weapons/gun.h"
#include "game/weapons/gun_rpc.h"
#include "net/network_view.h"

namespace bs {

void NewGunRpc::ShootLR(Vec3 from, Vec3 hitPoint, float distance, int damage) {
  GunRPC::LaunchLongRange(world(), GetComponent<net::NetworkView>(), from, hitPoint, distance,
                          damage);
}

void NewGunRpc::sincAiGun(int damage, float maxRange) {
  world().log().Info("sincAiGun = " + std::to_string(damage) + " " +
                     SecurePrefs::FloatText(maxRange));
  for (Gun* gun : gameObject().GetComponentsInChildren<Gun>(true)) {
    if (gun->ThisGun != Gun::GunType::LongRangeGun) continue;
    gun->SetDamage(damage);
    gun->SetMaxRange(maxRange);
  }
}

}  // namespace bs
