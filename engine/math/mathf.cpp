/*
 * Moves a value toward a target as a critically damped spring, one step per call; the caller keeps
 * velocity between calls, since each step reads and rewrites it.
 */
#include "engine/math/mathf.h"

#include <algorithm>

namespace bs::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float delta_time,
                 float max_speed) {
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float x = omega * delta_time;
  // Approximates exp(-x) without a call to it: x = 1 gives 1 / 2.715, about 0.368.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float max_change = max_speed * smooth_time;
  float change = Clamp(current - target, -max_change, max_change);
  float goal = current - change;
  float temp = (velocity + omega * change) * delta_time;
  velocity = (velocity - omega * temp) * decay;
  float result = goal + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

}  // namespace bs::Mathf
