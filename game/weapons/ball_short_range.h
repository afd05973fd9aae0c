#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec3.h"
#include "engine/routines/routine.h"

namespace bs {

class AudioSource;
class ShipController;
struct RaycastHit;

namespace net {
class NetworkView;
}  // namespace net

// The broadside ball: it leaves its barrel at the group's muzzle speed and the barrel's
// elevation, bursts on its own ship without harm and sets fire to the enemy ships it hits (at
// most five fires burn on a ship). Each ball object goes back to its pool 30 s after it was
// first handed out, once in its life.
class BallShortRange : public Component {
 public:
  static constexpr float kMaxFlightSeconds = 40.0f;
  static constexpr float kLifeSeconds = 30.0f;
  static constexpr float kSplashRise = 0.2f;
  static constexpr int kMaxFires = 5;
  // The ship's fire holder.
  static constexpr const char* kFlames = "Flames";

  // --- set in the template
  LayerMask IgnoreLayers = 0;
  Ref<GameObject> CnnBll;
  Ref<AudioSource> CloseSound;
  Ref<AudioSource> FarSound;
  std::vector<AudioClipHandle> CloseSounds;
  std::vector<AudioClipHandle> FarSounds;
  // Resource name of the fire set on a ship that the ball hits.
  std::string ShipsFireTemplate;

  // --- per launch
  Ref<net::NetworkView> ShootersNetView;

  void StartFlight(float angle, float delay, float speed, int damage);
  void autoDestruckt();

  void Awake() override;
  void OnEnable() override;

 private:
  Routine Smoke();
  Routine blabla(float a, float delay, float v, int damage);
  void Hit(const RaycastHit& hit, int damage);
  void SetFire(ShipController& ship, Vec3 point);
};

}  // namespace bs
