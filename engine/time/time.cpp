/*
 * Advances the game clocks by one frame and turns scaled time into a number of fixed steps,
 * carrying the remainder in accumulator_.
 */
#include "engine/time/time.h"

#include <algorithm>
#include <cmath>

namespace bs {

void Time::SetTimeScale(float scale) {
  if (std::isfinite(scale) && scale >= 0.0f) time_scale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
  if (std::isfinite(step) && step > 0.0f) fixed_delta_time_ = step;
}

int Time::BeginFrame(float raw_dt) {
  if (!std::isfinite(raw_dt) || raw_dt < 0.0f) raw_dt = 0.0f;
  ++frame_count_;
  realtime_ += raw_dt;
  // Only realtime_ takes the full gap: a 2 s frame adds 2 there but a third of a second here.
  unscaled_delta_time_ = std::min(raw_dt, kMaxDeltaTime);
  unscaled_time_ += unscaled_delta_time_;
  delta_time_ = unscaled_delta_time_ * time_scale_;
  time_ += delta_time_;

  accumulator_ += delta_time_;
  // A hair of tolerance so that frames summing to a whole step in float still make that step.
  double step = fixed_delta_time_;
  // With a 0.02 step, 0.05 accumulated gives 2 steps and leaves 0.01.
  double due = std::floor((accumulator_ + step * 1e-6) / step);
  if (due > kMaxFixedStepsPerFrame) {
    accumulator_ = 0.0;
    return kMaxFixedStepsPerFrame;
  }
  int steps = static_cast<int>(due);
  // The tolerance can grant a step slightly early, which would leave a tiny negative remainder.
  accumulator_ = std::max(0.0, accumulator_ - steps * step);
  return steps;
}

void Time::BeginFixedStep() {
  fixed_time_ += fixed_delta_time_;
  in_fixed_step_ = true;
}

void Time::EndFixedStep() {
  in_fixed_step_ = false;
}

}  // namespace bs
