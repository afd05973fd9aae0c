#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class AudioSource;
class Camera;

// The creak of the local ship's rigging: loudest with the camera on deck, half as loud at the
// deck-gun camera's reach, fading out at twice that. Heard whatever the sound setting.
class SoundShipRopes : public Component {
 public:
  static constexpr float kVolume = 0.2f;
  static constexpr float kInterval = 0.1f;
  // The deck gun's camera place and the pivot it swings about.
  static constexpr const char* kCameraPlace = "LongRangeGun/DeckGunCamPivot/CameraPlace";
  static constexpr const char* kCameraPivot = "LongRangeGun/DeckGunCamPivot";

  // --- set in the ship template
  Ref<AudioSource> aSource;
  // Measured when the ship is made: the deck-gun camera's distance from its pivot.
  float maxDistance = 1000.0f;

  Ref<Camera> camera;

  // The rope sound's volume with the camera d away from the ship.
  static float VolumeAt(float d, float max_distance);

  void Awake() override;
  void OnEnable() override;

 private:
  Routine Follow();
};

}  // namespace bs
