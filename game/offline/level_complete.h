#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class AudioSource;
class Text;

// The level-complete panel: each time it shows, winning the highest unlocked level unlocks the
// next, the rank flag shows, the level's gold is paid and shown, and a video advert is asked for
// half a second later. Home goes to the menu; Next plays the following level.
class LevelComplete : public Component {
 public:
  static constexpr float kAdvertAfter = 0.5f;

  Ref<AudioSource> ClickButtonSound;
  Ref<GameObject> flags;
  Ref<Text> winPrize;
  Ref<GameObject> loadingAdImage;
  // The campaign's last level index: Next after it plays it again.
  int lastLevel = 0;

  void Home();
  void Next();

  void OnEnable() override;

 private:
  Routine Advert();
};

}  // namespace bs
