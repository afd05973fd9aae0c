/*
 * Keeps setting the rope sound's volume from the camera's distance to the ship. Awake measures the
 * reference distance for the formula, and each enable starts playback and the routine.
 */
#include "game/effects/sound_ship_ropes.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"

namespace bs {

float SoundShipRopes::VolumeAt(float d, float max_distance) {
  // With max_distance 10, d = 0 gives 0.2, 10 gives 0.1 and 20 gives 0; max_distance must not be
  // zero.
  return kVolume * (1.0f - 0.5f * d / max_distance);
}

void SoundShipRopes::Awake() {
  if (!aSource) aSource = GetComponent<AudioSource>();
  camera = Camera::Main(world());
  const Transform* place = transform().Find(kCameraPlace);
  const Transform* pivot = transform().Find(kCameraPivot);
  // If either part is missing, maxDistance keeps the value it already had.
  if (place != nullptr && pivot != nullptr) {
    maxDistance = Vec3::Distance(place->position(), pivot->position());
  }
}

void SoundShipRopes::OnEnable() {
  if (!camera) camera = Camera::Main(world());
  if (AudioSource* sound = aSource.get()) {
    sound->SetEnabled(true);
    sound->Play();
  }
  StartRoutine("Follow", Follow());
}

Routine SoundShipRopes::Follow() {
  while (true) {
    AudioSource* sound = aSource.get();
    const Camera* eye = camera.get();
    if (sound != nullptr && eye != nullptr) {
      const float d = Vec3::Distance(transform().position(), eye->transform().position());
      sound->SetVolume(VolumeAt(d, maxDistance));
    }
    co_await WaitSeconds{kInterval};
  }
}

}  // namespace bs
