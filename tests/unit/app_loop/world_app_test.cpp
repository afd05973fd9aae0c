/*
 * Drives a world through the callbacks of an app description and checks when a run ends, which
 * frame is drawn as the last, and what reaches the world and the hooks. The table of end cases
 * goes through a small window loop kept here, which calls init, then frames until one returns
 * false, then shutdown. The headless tests use the real headless loop instead, where nothing is
 * drawn. The hooks count their calls or record them in locals that outlive the app, so each test
 * can compare the counts with the frames the app reports.
 */
#include "platform/app/world_app.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "platform/app/headless_loop.h"

namespace bs {
namespace {

// Zero can stand for "not at all" because both frame counters below are raised before they are
// compared, so the first frame is 1.
constexpr int kNever = 0;

// Quits the game from its own update on the given frame, as a menu's quit button does.
class QuitOnFrame : public Component {
 public:
  explicit QuitOnFrame(int frame) : frame_(frame) {}
  void Update() override {
    // Equality makes the request go out once, in the middle of the frame; that frame is still
    // completed and drawn.
    if (++updates_ == frame_) world().RequestQuit();
  }

 private:
  int frame_;
  int updates_ = 0;
};

// Hears the app go to the background and come back.
class PauseListener : public Component {
 public:
  explicit PauseListener(std::vector<std::string>& heard) : heard_(heard) {}
  void OnApplicationPause(bool paused) override {
    heard_.push_back(paused ? "scene paused" : "scene resumed");
  }

 private:
  std::vector<std::string>& heard_;
};

// Runs the app as a platform with a window does, with an 8x8 framebuffer; the player closes the
// window before the given frame (kNever: not at all). The frames run.
int RunInAWindow(const AppDescription& app, int close_before) {
  int frames = 0;
  // When init returns false no frame runs, but shutdown is still called. The NoFrames case depends
  // on this: it expects zero frames and one call of the end hook.
  if (app.init()) {
    bool more = true;
    while (more) {
      ++frames;
      // The event comes before the frame it is counted with, and that frame still runs as the last
      // one. Closing before frame 2 therefore gives a run of 2 frames.
      if (frames == close_before) app.event(AppEvent::kQuitRequested);
      more = app.frame(AppFrame{World::kDefaultFrameTime, 8, 8});
    }
  }
  app.shutdown();
  return frames;
}

// The limits of a run, the frame after which a stop signal comes, the frame on which the game
// quits and the one before which the window is closed; and the frames the run should last.
struct EndCase {
  const char* name;
  std::int64_t frame_limit;
  double second_limit;
  int signal_after;
  int game_quits_on;
  int closed_before;
  int frames;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class WorldAppEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(WorldAppEndTest, TheRunEndsAfterTheFrameInWhichItsEndCameAndThatFrameIsDrawnAsTheLast) {
  const EndCase& c = GetParam();
  World world;
  if (c.game_quits_on != kNever) {
    world.CreateObject("Menu")->AddComponent<QuitOnFrame>(c.game_quits_on);
  }
  LoopLimits limits;
  limits.frames = c.frame_limit;
  limits.seconds = c.second_limit;
  int frames_seen = 0;
  // The explicit test for kNever is needed, since 0 >= 0 would otherwise stop the run at once.
  // With a signal after 3, this turns true when the third frame has ended, so frame 4 is the first
  // to see it and becomes the last: 4 frames.
  limits.stop = [&] { return c.signal_after != kNever && frames_seen >= c.signal_after; };
  std::vector<bool> lasts;
  int ends = 0;
  WorldAppHooks hooks;
  hooks.draw = [&](World&, int width, int height, bool last) {
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 8);
    lasts.push_back(last);
  };
  hooks.after_frame = [&](World&) { ++frames_seen; };
  hooks.end = [&](World&) { return ++ends; };
  WorldApp app(world, limits, hooks);

  EXPECT_EQ(RunInAWindow(app.Describe(), c.closed_before), c.frames);
  EXPECT_EQ(app.frames(), c.frames);
  EXPECT_EQ(frames_seen, c.frames);
  EXPECT_EQ(ends, 1);
  // One entry is expected for each frame, with true only at the end. A run of no frames has no
  // last entry, and back() on an empty vector is undefined.
  std::vector<bool> expected(static_cast<std::size_t>(c.frames), false);
  if (c.frames > 0) expected.back() = true;
  EXPECT_EQ(lasts, expected);
}

// A limit of -1 means none. A frame limit of 0 runs nothing, while a time limit of 0 still runs
// one frame. In FirstOfTwoEnds the signal after frame 2 ends the run on frame 3, ahead of the quit
// on 5 and the limit of 6.
INSTANTIATE_TEST_SUITE_P(
    Ends, WorldAppEndTest,
    ::testing::Values(EndCase{"FrameLimit", 5, -1.0, kNever, kNever, kNever, 5},
                      EndCase{"NoFrames", 0, -1.0, kNever, kNever, kNever, 0},
                      EndCase{"TimeLimitOfZero", -1, 0.0, kNever, kNever, kNever, 1},
                      EndCase{"StopSignal", -1, -1.0, 3, kNever, kNever, 4},
                      EndCase{"GameQuits", -1, -1.0, kNever, 4, kNever, 4},
                      EndCase{"WindowClosed", -1, -1.0, kNever, kNever, 2, 2},
                      EndCase{"FirstOfTwoEnds", 6, -1.0, 2, 5, kNever, 3}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(WorldApp, HeadlessItStepsSimulatedTimeDrawsNothingAndLeavesTheWorldWithoutInput) {
  World world;
  LoopLimits limits;
  limits.frames = 30;
  int draws = 0;
  int after = 0;
  WorldAppHooks hooks;
  hooks.draw = [&](World&, int, int, bool) { ++draws; };
  hooks.after_frame = [&](World&) { ++after; };
  // The value returned here becomes the result of the loop, so the 5 expected below also proves
  // that the world had counted 30 frames by the time the hook ran.
  hooks.end = [](World& w) { return w.time().frameCount() == 30 ? 5 : 6; };
  WorldApp app(world, limits, hooks);
  EXPECT_EQ(RunHeadlessLoop(app.Describe()), 5);
  EXPECT_EQ(app.frames(), 30);
  // 30 frames of a 60th of a second make 0.5 s; the tolerance absorbs the rounding of the float
  // sum.
  EXPECT_NEAR(world.time().unscaledTime(), 0.5f, 1e-4f);
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(after, 30);
  // The world gets its Input when the input callback is called, and the headless loop does not
  // call it.
  EXPECT_EQ(world.FindSystem<Input>(), nullptr);
}

TEST(WorldApp, ThePlayersInputGoesToTheWorldsInput) {
  World world;
  WorldApp app(world, LoopLimits{}, WorldAppHooks{});
  Input* input = app.Describe().input();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(world.FindSystem<Input>(), input);
  EXPECT_EQ(app.Describe().input(), input);
}

TEST(WorldApp, AGameThatQuitBeforeTheRunRunsNoFrameButStillEnds) {
  World world;
  world.RequestQuit();
  int ends = 0;
  WorldAppHooks hooks;
  hooks.end = [&](World&) { return ++ends; };
  WorldApp app(world, LoopLimits{}, hooks);
  EXPECT_EQ(RunHeadlessLoop(app.Describe()), 1);
  EXPECT_EQ(app.frames(), 0);
}

TEST(WorldApp, GoingToTheBackgroundReachesTheScenesThenTheHookOncePerChange) {
  World world;
  std::vector<std::string> heard;
  world.CreateObject("_Scripts")->AddComponent<PauseListener>(heard);
  WorldAppHooks hooks;
  hooks.on_pause = [&](bool paused) { heard.push_back(paused ? "hook paused" : "hook resumed"); };
  WorldApp app(world, LoopLimits{}, hooks);
  AppDescription description = app.Describe();
  description.event(AppEvent::kSuspended);
  // The repeated suspend must add nothing to the list: only a change of state is passed on.
  description.event(AppEvent::kSuspended);
  description.event(AppEvent::kResumed);
  EXPECT_EQ(heard, (std::vector<std::string>{"scene paused", "hook paused", "scene resumed",
                                             "hook resumed"}));
  EXPECT_EQ(app.frames(), 0);
}

}  // namespace
}  // namespace bs
