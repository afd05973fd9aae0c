#pragma once

#include <cstdint>

namespace bs {

// The World's clock. World::Step(dt) is its only source: nothing here reads a real clock.
// Scaled values stop while timeScale is 0; unscaled ones keep running.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // A frame runs at most this many fixed steps; a backlog beyond it is dropped, so a World
  // that was suspended for a long time does not try to simulate the whole gap at once.
  static constexpr int kMaxFixedStepsPerFrame = 5;
  // Longest frame the game sees; a longer gap (a phone that slept) counts as this long.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  // Inside FixedUpdate these read the fixed step and its time, as physics code expects.
  float deltaTime() const { return in_fixed_step_ ? fixed_delta_time_ : delta_time_; }
  float time() const { return static_cast<float>(in_fixed_step_ ? fixed_time_ : time_); }
  float fixedDeltaTime() const { return fixed_delta_time_; }
  float fixedTime() const { return static_cast<float>(fixed_time_); }
  float unscaledDeltaTime() const { return unscaled_delta_time_; }
  float unscaledTime() const { return static_cast<float>(unscaled_time_); }
  float timeSinceLevelLoad() const { return static_cast<float>(time_ - level_load_time_); }
  float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
  float timeScale() const { return time_scale_; }
  std::int64_t frameCount() const { return frame_count_; }
  bool inFixedTimeStep() const { return in_fixed_step_; }

  // Negative or non-finite scales are refused (kept as they were).
  void SetTimeScale(float scale);
  void SetFixedDeltaTime(float step);

  // Full-precision clocks for schedulers that compare many small increments.
  double timeAsDouble() const { return time_; }
  double unscaledTimeAsDouble() const { return unscaled_time_; }

  // Driven by World: starts a frame of raw_dt seconds; returns how many fixed steps to run.
  int BeginFrame(float raw_dt);
  void BeginFixedStep();
  void EndFixedStep();
  void MarkLevelLoaded() { level_load_time_ = time_; }

 private:
  float delta_time_ = 0.0f;
  float unscaled_delta_time_ = 0.0f;
  float fixed_delta_time_ = kFixedDeltaTime;
  float time_scale_ = 1.0f;
  double time_ = 0.0;
  double unscaled_time_ = 0.0;
  double realtime_ = 0.0;
  double fixed_time_ = 0.0;
  double level_load_time_ = 0.0;
  double accumulator_ = 0.0;
  std::int64_t frame_count_ = 0;
  bool in_fixed_step_ = false;
};

}  // namespace bs
