/*
 * Drives a World with chosen frame lengths and checks its clocks, so no test waits for real time.
 * A counting component notes how many fixed steps ran and which delta time it saw in each kind of
 * update. Scaled time, unscaled time and real time are compared after the same steps, since
 * pausing, scaling and the cap on long frames affect them differently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/world.h"

namespace bs {
namespace {

class FixedCounter : public Component {
 public:
  void FixedUpdate() override {
    ++steps;
    delta_in_fixed = world().time().deltaTime();
  }
  // FixedUpdate and Update read the same deltaTime(), and the two fields show that its value
  // depends on which of them is running.
  void Update() override { delta_in_update = world().time().deltaTime(); }
  int steps = 0;
  float delta_in_fixed = 0.0f;
  float delta_in_update = 0.0f;
};

struct FixedCase {
  const char* what;
  std::vector<float> frames;
  std::vector<int> steps_per_frame;
};

TEST(Time, FixedStepsComeFromAnAccumulatorWithACatchUpCap) {
  // A fixed step is 0.02 s. At 60 fps the first frame leaves 0.0167, too little for a step; the
  // second brings it to 0.0333, which runs one and carries 0.0133 over, and so on until the sixth
  // uses up the rest. At 30 fps the carry gives 1, 2, 2. The 5 s gap runs five steps, and the
  // single step after it shows that no backlog was kept.
  const FixedCase cases[] = {
      {"frames of exactly one step", {0.02f, 0.02f, 0.02f}, {1, 1, 1}},
      {"60 fps: five steps in six frames",
       {1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f},
       {0, 1, 1, 1, 1, 1}},
      {"30 fps", {1 / 30.f, 1 / 30.f, 1 / 30.f}, {1, 2, 2}},
      {"a slow frame catches up", {0.1f}, {5}},
      {"a long gap runs the cap and drops the backlog", {5.0f, 0.02f}, {5, 1}},
      {"a zero frame", {0.0f, 0.0f}, {0, 0}},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    auto* counter = world.CreateObject("Clock")->AddComponent<FixedCounter>();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      // Steps are counted as a difference because the counter runs on through all frames of a
      // case.
      int before = counter->steps;
      world.Step(c.frames[i]);
      EXPECT_EQ(counter->steps - before, c.steps_per_frame[i]) << "frame " << i;
    }
  }
}

TEST(Time, DeltaTimeReadsTheFixedStepInsideFixedUpdate) {
  World world;
  auto* counter = world.CreateObject("Clock")->AddComponent<FixedCounter>();
  // One frame of 0.05 s holds two fixed steps, each reading 0.02, while Update reads the whole
  // 0.05.
  world.Step(0.05f);
  EXPECT_EQ(counter->delta_in_fixed, 0.02f);
  EXPECT_FLOAT_EQ(counter->delta_in_update, 0.05f);
  EXPECT_EQ(world.time().fixedDeltaTime(), 0.02f);
}

TEST(Time, ClocksFollowTheInjectedStepsAndTheScale) {
  World world;
  world.StepFrames(60, 1 / 60.f);
  EXPECT_EQ(world.time().frameCount(), 60);
  EXPECT_NEAR(world.time().time(), 1.0f, 1e-5f);
  // The scale affects only time from here on: the second batch adds 60 / 60 * 0.5 = 0.5 to time()
  // but a full second to unscaledTime().
  world.time().SetTimeScale(0.5f);
  world.StepFrames(60, 1 / 60.f);
  EXPECT_NEAR(world.time().time(), 1.5f, 1e-5f);
  EXPECT_NEAR(world.time().unscaledTime(), 2.0f, 1e-5f);
  EXPECT_NEAR(world.time().deltaTime(), 1 / 120.f, 1e-7f);
  EXPECT_NEAR(world.time().unscaledDeltaTime(), 1 / 60.f, 1e-7f);
}

TEST(Time, PausedWorldRunsNoFixedStepsAndNoScaledTime) {
  World world;
  auto* counter = world.CreateObject("Clock")->AddComponent<FixedCounter>();
  world.time().SetTimeScale(0.0f);
  // Thirty frames of 1/60 s make half a second, which only the unscaled and real clocks take in.
  world.StepFrames(30, 1 / 60.f);
  EXPECT_EQ(counter->steps, 0);
  EXPECT_EQ(world.time().time(), 0.0f);
  EXPECT_NEAR(world.time().unscaledTime(), 0.5f, 1e-5f);
  EXPECT_NEAR(world.time().realtimeSinceStartup(), 0.5f, 1e-5f);
}

TEST(Time, BadFrameTimesAndScalesAreRefused) {
  World world;
  world.Step(-1.0f);
  world.Step(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(world.time().time(), 0.0f);
  // A negative or NaN frame adds no time but still counts as a frame.
  EXPECT_EQ(world.time().frameCount(), 2);
  world.time().SetTimeScale(-2.0f);
  // The refused scale leaves the former one, 1, in place and is not clamped to zero.
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  // A long gap is seen as one short frame by the game.
  world.Step(30.0f);
  EXPECT_NEAR(world.time().deltaTime(), Time::kMaxDeltaTime, 1e-6f);
  // The real-time clock is not capped and takes in all 30 seconds.
  EXPECT_NEAR(world.time().realtimeSinceStartup(), 30.0f, 1e-4f);
}

TEST(Time, TimeSinceLevelLoadRestartsWithEachScene) {
  World world;
  world.scenes().Register("Empty", 0, [](World&) {});
  world.StepFrames(30, 1 / 60.f);
  world.scenes().LoadScene("Empty");
  EXPECT_EQ(world.time().timeSinceLevelLoad(), 0.0f);
  world.StepFrames(15, 1 / 60.f);
  EXPECT_NEAR(world.time().timeSinceLevelLoad(), 0.25f, 1e-5f);
  // Loading resets only the time since the load: 0.5 s before it and 0.25 s after it add up to
  // 0.75.
  EXPECT_NEAR(world.time().time(), 0.75f, 1e-5f);
}

}  // namespace
}  // namespace bs
