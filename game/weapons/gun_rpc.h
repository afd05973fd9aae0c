#pragma once

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "net/message_info.h"

namespace bs {

class GameObject;

namespace net {
class NetworkView;
}  // namespace net

// The ship's receiver of gun messages, on its root next to the networked view. Every peer, the
// shooter included, launches its own ball from its pools for each shot.
class GunRPC : public Component {
 public:
  static constexpr float kHalfGravity = 5.0f;

  // Launch angle in degrees that carries a ball distance far and displacement up in time
  // seconds under gravity 10.
  static float ShootingAngle(float distance, float time, float displacement);
  // Launch speed for that angle.
  static float ProjectileSpeed(float angle, float distance, float time);

  // Received messages.
  void ShootLR(Vec3 from, Vec3 hitPoint, float distance, int damage, const net::MessageInfo& info);
  void ShootSR(Vec3 from, Quat fromRot, float angle, float speed, int damage,
               const net::MessageInfo& info);
  void sincAiGun(int damage, float maxRange);

  // A deck-gun ball of this peer's pool on its way from from to hitPoint; shooter may be null.
  static GameObject* LaunchLongRange(World& world, net::NetworkView* shooter, Vec3 from,
                                     Vec3 hitPoint, float distance, int damage);
  // The AI ship's deck gun takes the damage and range its controller chose ("sincAiGun").
  static void SetAiGun(GameObject& ship, int damage, float maxRange);

  void Awake() override;
};

}  // namespace bs
