#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class AudioSource;

// The explosion of a sinking ship, on the root of the explosion object that the ship leaves
// where it went down: the ship explosion bursts at its point, heard when sounds are on, and the
// whole object, burning wreckage and all, is removed a few seconds later.
class ExplosionShip : public Component {
 public:
  static constexpr float kLifeSeconds = 5.0f;
  static constexpr float kVolume = 0.7f;

  // --- set in the template
  // Where the explosion bursts; it may carry the explosion sound.
  Ref<GameObject> ShipExplosion;

  // The explosion sound, taken from the ShipExplosion point.
  Ref<AudioSource> audioSource;

  void OnEnable() override;
  void Start() override;
};

}  // namespace bs
