#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Text;

// The frame-rate meter: the frames per second every half second and, unless it shows the rate
// only, a countdown of BanchMarkTime seconds that ends with the frames counted as points and the
// average rate.
class BanchMark : public Component {
 public:
  bool IsFpsOnly = false;
  Ref<Text> Fps;
  Ref<Text> Timer;
  int BanchMarkTime = 10;

  int TotalTime = 0;
  int fpsCounter = 0;
  int TotalFrames = 0;

  void Start() override;
  void Update() override;

 private:
  Routine FrameRate();
  Routine Countdown();
};

}  // namespace bs
