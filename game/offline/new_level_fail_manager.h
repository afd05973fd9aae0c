#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

// The level-failed panel: each time it shows, it covers the screen for half a second and asks
// for a video advert.
class newlevelfailManager : public Component {
 public:
  static constexpr float kAdvertAfter = 0.5f;

  Ref<GameObject> loadingAdImage;

  void OnEnable() override;

 private:
  Routine Advert();
};

}  // namespace bs
