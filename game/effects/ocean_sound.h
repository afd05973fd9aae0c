#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class AudioSource;

// The sea's ambient sound on its object: with music on, ten times a second its volume follows
// the object's height over the water, 0.1 at the surface down to silence at 100 m; with music
// off at the start it stays silent for the whole scene.
class OceanSound : public Component {
 public:
  static constexpr float kSurfaceVolume = 0.1f;
  static constexpr float kSilentHeight = 100.0f;

  Ref<AudioSource> aSource;

  void Start() override;

 private:
  Routine FollowHeight();
};

}  // namespace bs
