#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/routines/routine.h"
#include "game/core/masked.h"
#include "net/message_info.h"
#include "net/net_player.h"

namespace bs {

class Image;
class Transform;

namespace net {
class NetworkService;
class NetworkView;
}  // namespace net

// One sailing warship: its sailing values and health, its course toward the heading point, and
// the two messages that keep every peer's copy in step without streaming motion. A ship's full
// state goes out when it enters the battle ("spawnMyShip"), each heading change once
// ("startShipRotation"); every peer snaps to the sent state, catches up over the transit time in
// 0.02 s steps and takes the new heading 1 s of network time after sending, so all peers turn
// the ship at the same moment. The controlling peer (the owner; the master for AI ships) decides
// everything about its ship and announces it. What it asks of the scene's other pieces (the
// battle controller, the throttle, the camera input, the AI captain, the label) it fetches as
// scene services, the list that MissingShipServices checks.
class ShipController : public Component {
 public:
  static constexpr float kCatchUpStep = 0.02f;
  static constexpr double kTurnDelay = 1.0;
  static constexpr float kPlayerRespawnSeconds = 10.0f;
  static constexpr float kAiRespawnSeconds = 5.0f;
  static constexpr float kBowWaveInterval = 0.25f;
  // Leaderboard bonuses of the ship itself.
  static constexpr float kSpeedBonus = 1.38f;
  static constexpr float kTurnBonus = 2.5f;
  static constexpr int kHealthBonus = 100;

  // --- set in the ship template
  bool IsAi = false;
  // Resource name of the explosion made where the ship sinks; empty for none.
  std::string ShipExplosion;
  int MyDamegaReward = 0;
  Ref<GameObject> DirectionForward;
  Ref<GameObject> DirectionFlag;
  Ref<GameObject> ShipWavesPoint;
  Ref<GameObject> Flames;

  // --- battle state
  int Team = 0;
  int NetID = 0;
  Ref<Image> HealthBar;
  Ref<GameObject> Scripts;
  // The point the ship steers toward; only x and z matter.
  Vec3 shipDirection;
  // Seconds before the last received heading is taken.
  float delay = 0.0f;

  // Effective values; held masked.
  float Speed() const { return speed_.Get(); }
  void SetSpeed(float speed) { speed_.Set(speed); }
  float RotationSpeed() const { return rotation_speed_.Get(); }
  void SetRotationSpeed(float degrees_per_second) { rotation_speed_.Set(degrees_per_second); }
  int Health() const { return health_.Get(); }
  void SetHealth(int health) { health_.Set(health); }
  int CurentHealth() const { return curent_health_.Get(); }
  void SetCurentHealth(int health) { curent_health_.Set(health); }
  int DamageReward() const { return damage_reward_.Get(); }
  void SetDamageReward(int points) { damage_reward_.Set(points); }

  // Shows the ship where it is with full health, starts its captain or guns, sends its state.
  void ActivateShip();
  // The same from a spawn place's position and rotation.
  void RespawnShip(const Transform& spawnPos);
  // The controlling peer's new heading point, sent to all; ignored while disconnected.
  void StartShipRotation(Vec3 newDirection);
  // "ApplyDamage": playerId is the view id of the ship that dealt it.
  void ApplyDamage(int damage, int playerId);
  // "DestroyShip": a death, the respawn hand-off, the explosion, the ship hidden.
  void DestroyShip();
  void MapEnd();
  void SendMyShipStats();
  void SendMyShipStats(const net::NetPlayer& player);
  // Scripted scenes: steer without messages.
  void StartTutorialAiShip(Vec3 direction);

  // Received messages.
  void spawnMyShip(float speed, float rotSpeed, int health, int curentHealth, Vec3 pos, Quat rot,
                   Vec3 directionFlag, const net::MessageInfo& info);
  void startShipRotation(Vec3 pos, Quat rot, Vec3 oldDirection, Vec3 newDirection,
                         const net::MessageInfo& info);

  // Whether this peer decides for the ship.
  bool IsMine() const;
  // The view id shared by all peers; 0 before the service gave one.
  std::int32_t ViewId() const;
  net::NetworkView* View() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  net::NetworkService* Network() const;
  double NetworkTime() const;
  // Sails over the time since the message was sent, full speed, toward heading.
  void CatchUp(double sent_at, Vec3 heading);
  Quat HeadingRotation(Vec3 heading) const;
  void UpdateHealthBar();
  void ApplyPlayerValues();
  void Ram(ShipController& other);
  void RestartSailing();

  Routine RotateShip();
  Routine BowWaves();
  Routine TakeHeading(float wait, Vec3 newDirection);

  MaskedFloat speed_;
  MaskedFloat rotation_speed_;
  MaskedInt health_;
  MaskedInt curent_health_;
  MaskedInt damage_reward_;
};

}  // namespace bs
