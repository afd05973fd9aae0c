#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec3.h"
#include "engine/routines/routine.h"
#include "game/core/masked.h"
#include "net/network_callbacks.h"

namespace bs {

class Image;
class ShipController;
class Transform;

namespace net {
class NetworkView;
}  // namespace net

// One gun group of a ship: the long-range deck gun or one broadside. Its barrels fire strictly in
// turn and each reloads on its own. Firing is decided on the peer that controls the ship and
// announced to every peer with one message per shot ("ShootLR", "ShootSR"); every peer launches
// its own ball from that message through the ship's GunRPC.
class Gun : public Component, public net::NetworkCallbacks {
 public:
  enum class GunType { LongRangeGun = 0, LeftGuns = 1, RightGuns = 2 };

  // One barrel's reload state: ReadyTime runs from 0 (just fired) to 1 (reloaded).
  struct GunShootTime {
    bool IsReady = true;
    float ReadyTime = 0.0f;
  };

  static constexpr int kFullBullets = 100;
  // Where a barrel's balls start, below the barrel object.
  static constexpr const char* kSpawnPath = "Cannon Holder/Cannon/SpawnBall";

  // --- set in the ship template
  GunType ThisGun = GunType::LongRangeGun;
  // Barrels in firing order.
  std::vector<Ref<GameObject>> Guns;
  // Deck gun: scaled to show the range circle.
  Ref<GameObject> MaxRangeGraphic;
  // Shortest distance at which an AI captain fires the deck gun.
  float MinRange = 0.0f;
  // Camera mount and pivot while this group is aimed, and the aiming limits in degrees.
  Ref<GameObject> PlaceForCamera;
  Ref<GameObject> GunCameraPivot;
  float MaxRotY = 0.0f;
  float MaxPosRotX = 0.0f;
  float MaxNegRotX = 0.0f;
  // Resource name of this group's ball template; an AI captain reads its flight time.
  std::string CannonBall;

  // --- battle state
  int BulletCount = 0;
  std::vector<GunShootTime> gunShootTimes;
  int gunIndex = 0;
  Ref<Image> shootIndicator;
  Ref<ShipController> shipController;
  Ref<net::NetworkView> myNetView;

  // Effective values; held masked.
  int Damage() const { return damage_.Get(); }
  void SetDamage(int damage) { damage_.Set(damage); }
  float MaxRange() const { return max_range_.Get(); }
  void SetMaxRange(float range) { max_range_.Set(range); }
  float RateOfFire() const { return rate_of_fire_.Get(); }
  void SetRateOfFire(float seconds) { rate_of_fire_.Set(seconds); }

  // Fires the deck gun at a point on the water; isAi marks an offline AI ship (no message).
  void ShootLongRange(Vec3 hitPoint, bool isAi);
  // Fires the next broadside barrel in turn, if it is reloaded.
  void ShootShortRange();
  // Takes the current barrel's readiness and starts its reload; true if it may fire.
  bool isReadyToFire();
  // All barrels ready, indicator empty, a full stock of shots.
  void RestartGuns();
  // Muzzle speed that carries a ball fired at angle degrees distance far on flat water.
  static float ShortRangeSpeed(float angle, float distance);

  // World position of barrel index's ball spawn point (the barrel itself without one).
  Vec3 SpawnPoint(int index) const;

  void Start() override;
  // The deck gun of an AI ship tells a joining player its damage and range ("sincAiGun").
  void OnPlayerJoined(const net::NetPlayer& player) override;

 private:
  void SetUpPlayerGuns();
  Routine setRateOfFire(int barrel);
  Routine animateShootIndicator(int barrel);
  void NextBarrel();
  Transform* SpawnTransform(int index) const;

  MaskedInt damage_;
  MaskedFloat max_range_;
  MaskedFloat rate_of_fire_;
};

}  // namespace bs
