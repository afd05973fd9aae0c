#include "platform/app/headless_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace bs {
namespace {

using Calls = std::vector<std::string>;

// An app that writes down each call it gets and ends after its frames.
AppDescription Recording(Calls& calls, int frames) {
  AppDescription app;
  app.input = [&calls]() -> Input* {
    calls.push_back("input");
    return nullptr;
  };
  app.init = [&calls, frames] {
    calls.push_back("init");
    return frames > 0;
  };
  app.frame = [&calls, frames, done = 0](const AppFrame& frame) mutable {
    EXPECT_FLOAT_EQ(frame.dt, World::kDefaultFrameTime);
    EXPECT_EQ(frame.width, 0);
    EXPECT_EQ(frame.height, 0);
    calls.push_back("frame");
    return ++done < frames;
  };
  app.event = [&calls](AppEvent) { calls.push_back("event"); };
  app.shutdown = [&calls] {
    calls.push_back("shutdown");
    return 3;
  };
  return app;
}

TEST(HeadlessLoop, FramesBoundToTheWallClockWaitForTheirMoment) {
  Calls calls;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunHeadlessLoop(Recording(calls, 12), [] { return true; }), 3);
  // Twelve frames of a 60th of a second each: the last is not shown before 0.2 s have passed.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(195));
  EXPECT_EQ(calls.size(), 14u);
}

TEST(HeadlessLoop, RunsFramesOfASixtiethOfASecondWithNothingToDrawUntilTheLastThenShutsDown) {
  Calls calls;
  EXPECT_EQ(RunHeadlessLoop(Recording(calls, 3)), 3);
  EXPECT_EQ(calls, (Calls{"init", "frame", "frame", "frame", "shutdown"}));
}

TEST(HeadlessLoop, AnAppWithNothingToRunIsShutDownWithoutAFrame) {
  Calls calls;
  EXPECT_EQ(RunHeadlessLoop(Recording(calls, 0)), 3);
  EXPECT_EQ(calls, (Calls{"init", "shutdown"}));
}

}  // namespace
}  // namespace bs
