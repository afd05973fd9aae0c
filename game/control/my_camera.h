#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {

class Camera;
class Gun;
class World;

// The local player's aiming and steering: the first finger that moves drags the active gun
// group's camera pivot within the group's limits, and the group's barrels follow the pivot every
// frame, so the camera always looks along the guns. The turn buttons give the ship a new heading
// point. Sits on the root of the player's ship beside HUDController.
class MyCamera : public Component {
 public:
  // Heading points of the online turn buttons: this far out, this many degrees off the bow.
  static constexpr float kTurnDistance = 40.0f;
  static constexpr float kTurnAngle = 60.0f;
  // Offline turn buttons move the point ahead of the bow this far along the world's x axis.
  static constexpr float kOfflineTurnOffset = 15.0f;
  // Pivot angles read above this are negative angles (350 is -10).
  static constexpr float kNegativeAngleFrom = 300.0f;
  // The deck gun's barrels sit this much below its pivot's pitch.
  static constexpr float kDeckBarrelPitch = 50.0f;

  // The gun group the player aims and fires now; one per scene.
  static Ref<Gun>& ActiveGun(World& world);

  // --- set in the ship template (the own ship when left empty)
  Ref<GameObject> Ship;

  // --- read at start
  float Sensitivity = 1.0f;
  Ref<Camera> MyCam;

  // --- aiming state; the pivot and its limits come from the active gun group
  Ref<GameObject> CameraPivot;
  float MaxRotY = 0.0f;
  float MaxPosRotX = 0.0f;
  float MaxNegRotX = 0.0f;
  float rotationY = 0.0f;
  float rotationX = 0.0f;
  bool buttonDown = false;
  bool setGunStartRot = true;
  float shipOffsetRotY = 0.0f;
  int movingTouchId = 0;
  int movingIndex = 0;
  Vec2 oldTouchPos;
  Vec3 CurrentDirection;

  // Online turn buttons: a heading point 60 degrees to starboard or to port of the bow.
  void newgoright();
  void newgoLeft();
  // Offline turn buttons: the point ahead of the bow moved across the world's x axis.
  void goright();
  void goLeft();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  GameObject& ShipObject() const;
  void Steer(Vec3 heading_point);
  void Aim();
};

}  // namespace bs
