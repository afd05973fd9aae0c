#pragma once

#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec2.h"

namespace bs {

// One ship type's model on the menu's water: the player looks around it by dragging a finger,
// the way the battle camera aims, except that a drag never starts over a menu widget. It also
// carries the ship type's catalogue values, which the ship shop and the gun shop show and apply.
class MainMenuShip : public Component {
 public:
  static constexpr const char* kDeckPivotName = "DeckGunCamPivot";

  // --- catalogue values of the ship type
  int ShipPrice = 0;
  float MaxSpeed = 0.0f;     // km/h
  float MaxRotSpeed = 0.0f;  // degrees per second
  float MaxHealth = 0.0f;
  int MaxNumbLongRangeGuns = 0;
  // Both sides together.
  int MaxNumbShortRangeGuns = 0;

  // --- the view
  Ref<GameObject> CameraPivot;
  float MaxRotY = 0.0f;
  float MaxPosRotX = 0.0f;
  float MaxNegRotX = 0.0f;
  float Sensitivity = 1.0f;
  // Set by the ship catalogue when it shows the model; the showcase never moves the ship.
  std::vector<Ref<GameObject>> WayPoints;
  int WayPointsIndex = 0;

  // --- the drag
  float rotationY = 0.0f;
  float rotationX = 0.0f;
  bool buttonDown = false;
  bool setGunStartRot = true;
  float shipOffsetRotY = 0.0f;
  int movingTouchId = 0;
  int movingIndex = 0;
  Vec2 oldTouchPos;

  void OnEnable() override;
  void Update() override;

 private:
  void Drag();

  std::unordered_set<int> on_widgets_;
};

}  // namespace bs
