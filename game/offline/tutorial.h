#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object_ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/routines/routine.h"
#include "game/online/tutorial_lessons.h"

namespace bs {

class ShipController;
class Text;

// The lessons of the tutorial, on the tutorial scene's scripts object beside the battle
// controller. The player's ship waits hove to until the player taps the water; then it sails
// forward to the first checkpoint, where the aiming lesson starts: drag to aim, then sink the
// first enemy with the deck gun. Its sinking starts the broadside lesson against two enemies on
// either beam with the ship stopped, and the third sinking the final fight against two sailing
// junks. The fifth sinking ends the tutorial: "Tutorial" is stored, "TutorialOver" reported and
// the leave dialog opened. Enemies are room-owned AI ships whose captains are stopped; the battle
// controller reports each one's sinking here and removes the wreck. Every checkpoint reached
// moves the place where a sunk player's ship comes back.
class Tutorial : public Component, public TutorialLessons {
 public:
  static constexpr std::string_view kTapClip = "FingerTouch";
  static constexpr std::string_view kDragClip = "ClickAndDrag";
  // A press on the water counts as a tap when the pointer goes up sooner than this.
  static constexpr float kTapSeconds = 0.15f;
  static constexpr float kWaterRayLength = 1000.0f;
  static constexpr float kSailingSpeed = 5.555556f;  // 20 km/h
  static constexpr float kDeckGunReload = 4.0f;
  static constexpr int kEnemyHealth = 40;

  // --- laid out by the scene
  LayerMask Water = 0;
  Ref<Text> StepText;
  Ref<GameObject> ShootBtn;
  Ref<GameObject> LrGun;
  Ref<GameObject> SlGun;
  Ref<GameObject> SrGun;
  // Plays the clip "FingerTouch" (a tap) or "ClickAndDrag" (a drag) on its Animator.
  Ref<GameObject> FingerTouch;
  // The battle controller's tutorial spawn point is this same object.
  Ref<GameObject> PlayerSpawnPoint;
  Ref<GameObject> Ai1SpawnPoint;
  Ref<GameObject> Ai2SpawnPoint;
  Ref<GameObject> Ai3SpawnPoint;

  // --- state
  Ref<ShipController> ship;
  int enemyShipsDestroyed = 0;
  bool isTutShortRange = false;

  // A ship entered the checkpoint volume `trigger` (named "1" or "2").
  void ShipTriggerEnter(GameObject& trigger);
  // TutorialLessons: an enemy's respawn fell due.
  void ShipDestroyed(GameObject& enemyShip) override;
  // Beside the gun buttons' own operations: the deck gun hides the shoot button during the
  // broadside lesson; a broadside shows it.
  void ClickLongRange();
  void ClickShortRange();

  void Start() override;

 private:
  Routine StartTutorial();
  Routine TapOnWater();
  Routine AimingLesson();
  void ShowStep(std::string_view text);
  void PlayFinger(std::string_view clip);
  void HideFinger();
  // An enemy "AI_" + identity at the place, named by its number, its captain stopped, health 40
  // and no name over it.
  ShipController* SpawnEnemy(std::string_view number, std::string_view identity, Vec3 position,
                             Quat rotation);
  ShipController* SpawnEnemyAt(std::string_view number, std::string_view identity,
                               const Ref<GameObject>& place);
  void StartBroadsideLesson();
  void StartFinalFight();
  void EndTutorial();
  void SetPlayerSailing(float speed, float turn_rate);
};

}  // namespace bs
