#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec3.h"
#include "engine/routines/routine.h"

namespace bs {

class AudioSource;
struct RaycastHit;

namespace net {
class NetworkView;
}  // namespace net

// The deck gun's ball (and the harpoon, the same flight in another look). It flies for a fixed
// time to its target point; the ball object stays at the muzzle, facing the target, and moves
// its visible ball CnnBll along the arc in its own frame, testing each frame's stretch of the
// arc for a hit. It passes through its own ship.
class BallLongRange : public Component {
 public:
  static constexpr float kMaxFlightSeconds = 40.0f;
  static constexpr float kSplashRise = 0.2f;

  // --- set in the template
  float FlightTime = 2.0f;
  // Layers the ball flies through (as set); the flight tests everything else.
  LayerMask IgnoreLayers = 0;
  Ref<GameObject> CnnBll;
  Ref<AudioSource> CloseSound;
  Ref<AudioSource> FarSound;
  std::vector<AudioClipHandle> CloseSounds;
  std::vector<AudioClipHandle> FarSounds;

  // --- per launch
  Ref<net::NetworkView> ShootersNetView;
  // Reward of the last sea creature hit.
  int rewards = 0;

  void StartFlight(float speed, float angle, int damage);
  // Back to the pool, idle.
  void autoDestruckt();

  void Awake() override;
  void OnEnable() override;

 private:
  Routine Smoke();
  Routine blabla(float v, float a, int damage);
  // True when the flight ends here.
  bool Hit(const RaycastHit& hit, int damage);
};

}  // namespace bs
