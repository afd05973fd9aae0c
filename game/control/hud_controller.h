#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class Gun;
class MyCamera;

// The local player's gun-group selection, camera placement and shots, driven by the battle
// screen's buttons: the three gun buttons choose the deck gun or a broadside and glide the
// camera to that group's place; the shoot button fires the active group. The crosshair and the
// deck gun's arc show while the deck gun is chosen. Sits on the root of the player's ship beside
// MyCamera.
class HUDController : public Component {
 public:
  // A deck-gun shot aims at the water under the crosshair within this distance.
  static constexpr float kWaterRayLength = 1000.0f;
  // A broadside of this many guns or more fires two per press.
  static constexpr int kDoubleShotGuns = 6;
  // Names the shoot button takes for the group it fires.
  static constexpr std::string_view kShootLongRange = "ButtonLongRange";
  static constexpr std::string_view kShootShortRange = "ButtonShortRange";

  // --- set in the ship template and the scene (found by name when left empty)
  float MyCameraSpeed = 0.5f;
  LayerMask Water = 0;
  Ref<Gun> DeckGun;
  Ref<Gun> LeftGun;
  Ref<Gun> RightGun;
  Ref<GameObject> ShootButton;
  Ref<GameObject> croshair;
  Ref<GameObject> MainCamera;
  Ref<MyCamera> myCam;

  // A battle button's press: runs the operation of that name while the ship is in play and the
  // connection is usable; otherwise the press is ignored.
  void ButtonPressed(std::string_view buttonName);
  void LongRangBtn();
  void ShortRangeLeftBtn();
  void ShortRangeRightBtn();
  // Fires the deck gun at the water under the crosshair.
  void ButtonLongRange();
  // Fires the active broadside: one gun, or two from a broadside of six or more.
  void ButtonShortRange();
  // Leaves the camera where the deck gun's place is while the ship sinks or is hidden.
  void DeathCamera();

  void Awake() override;
  void Start() override;

 private:
  void FindParts();
  void PlaceCamera();
  void SetShootButtonName(std::string_view name);
  void ShowCroshair(bool shown);
  void DrawPath(Gun* group, bool draw);
  Routine Glide();
};

}  // namespace bs
