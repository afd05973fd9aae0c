#pragma once

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec3.h"
#include "engine/routines/routine.h"
#include "net/network_callbacks.h"

namespace bs {

class Gun;
class ShipController;

// The captain of an online AI ship. It runs only on the peer that controls its ship: the room's
// master client for an AI ship, the player's own peer for a player's ship on autopilot. Every few
// seconds it picks the nearest enemy and turns toward it (or away, when too close) if the course
// ahead is clear of rocks, and every 5 to 10 s it fires a volley of aimed deck-gun shots with lead
// and a random error. Its decisions go out as the ship's ordinary heading and gun messages, so
// every peer sees the same ship without messages of its own. On a player's ship the gun keeps
// the player's reload, and the captain holds fire while the connection is not usable.
class AI : public Component, public net::NetworkCallbacks {
 public:
  // Side points a ship that is too close steers for, to its right or left.
  static constexpr float kSideDistance = 20.0f;
  // Course simulation: one-second legs at the ship's present speed and turn rate.
  static constexpr int kCourseSteps = 20;
  // Targets this far or farther are never chosen.
  static constexpr float kSearchBound = 10000.0f;
  // Where a shot's marker is put ahead of the target before the lead.
  static constexpr float kMarkerAhead = 5.0f;

  // --- set in the ship template
  Ref<Gun> LongRangeGun;
  float choseDirectionSpeed = 4.0f;
  float accuracy = 5.0f;
  int collisionDistance = 40;
  LayerMask MountainsLayer = 0;
  int NumbOfLongRGuns = 1;

  // --- looked up and made by the captain
  Ref<ShipController> shipController;
  Ref<GameObject> refTra;

  // Stops both routines; on the peer that controls the ship also starts them afresh from their
  // first wait.
  void StartAi();
  void MapEnd();
  // The target marker of the nearest enemy ship, or nullptr.
  GameObject* findEnemyShip();
  // One aimed deck-gun shot at the ship that carries the marker, when it is within range.
  void aiShootLongRange(GameObject& marker);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnMasterClientChanged(const net::NetPlayer& new_master) override;

 private:
  // Whether this peer commands the ship (see the class comment).
  bool Commands() const;
  bool OnPlayersShip() const;
  Routine choseDirection();
  Routine ShootLongRangeGun();
  // One heading decision: the goal for the target, given only when the way there is clear.
  void DecideHeading(const GameObject& target);
  bool CourseIsClear(Vec3 goal);
  Transform& Probe();
  float BallFlightTime();

  bool flight_time_known_ = false;
  float flight_time_ = 0.0f;
};

}  // namespace bs
