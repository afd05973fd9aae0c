/*
 * Counts frames in Update while two routines show the results. They share BanchMarkTime: Countdown
 * lowers it and FrameRate stops once it reaches 0, so with IsFpsOnly set nothing here lowers it
 * and the rate keeps being shown.
 */
#include "game/effects/banch_mark.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace bs {

void BanchMark::Start() {
  // Saved now because Countdown uses BanchMarkTime up and needs the full length for the average.
  TotalTime = BanchMarkTime;
  StartRoutine("FrameRate", FrameRate());
  if (IsFpsOnly) {
    if (Text* timer = Timer.get()) timer->gameObject().SetActive(false);
  } else {
    StartRoutine("Countdown", Countdown());
  }
}

void BanchMark::Update() {
  ++fpsCounter;
  ++TotalFrames;
}

Routine BanchMark::FrameRate() {
  while (BanchMarkTime > 0) {
    fpsCounter = 0;
    co_await WaitSeconds{0.5f};
    // Frames of half a second, doubled: 30 counted frames show as 60.
    if (Text* fps = Fps.get()) fps->SetText("Fps: " + std::to_string(fpsCounter * 2));
  }
}

Routine BanchMark::Countdown() {
  while (BanchMarkTime > 0) {
    --BanchMarkTime;
    if (Text* timer = Timer.get()) timer->SetText("Time left: " + std::to_string(BanchMarkTime));
    co_await WaitSeconds{1.0f};
  }
  if (Text* fps = Fps.get()) fps->SetText("Points: " + std::to_string(TotalFrames));
  // A benchmark of no length has no average.
  const int average = TotalTime > 0 ? TotalFrames / TotalTime : 0;
  if (Text* timer = Timer.get()) timer->SetText("Average Fps: " + std::to_string(average));
}

}  // namespace bs
