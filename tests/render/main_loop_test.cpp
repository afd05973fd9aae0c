/*
 * Drives RunWindowLoop on the fixture's hidden window with two kinds of app: a WorldApp under a
 * frame or time limit, and a RecordingApp that logs its callbacks. The limits end each loop, so no
 * user input is needed. The last test leaves the loop aside: it draws one frame, saves it as a PNG
 * and reads it back with stb_image.
 */
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "platform/app/world_app.h"
#include "platform/window/window_loop.h"
#include "tests/render/render_fixture.h"

namespace bs::testing {
namespace {

class MainLoopTest : public RenderTest {};

TEST_F(MainLoopTest, StepsTheWorldOnRealTimeAndDrawsEveryFrameMarkingTheLast) {
  auto world = NewWorld();
  // Differs from the window's 320x180, so the screen-size checks at the end hold only if running
  // the loop resizes Input.
  world->System<Input>().SetScreenSize(640, 480);
  int draws = 0;
  int lasts = 0;
  LoopLimits limits;
  limits.frames = 4;
  WorldAppHooks hooks;
  hooks.draw = [&](World&, int width, int height, bool last) {
    ++draws;
    // Counting the flag, rather than storing it, shows that it was raised for exactly one of the
    // four draws.
    lasts += last ? 1 : 0;
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
  };
  WorldApp app(*world, limits, hooks);
  EXPECT_EQ(RunWindowLoop(*window_, app.Describe()), 0);
  EXPECT_EQ(app.frames(), 4);
  EXPECT_EQ(draws, 4);
  EXPECT_EQ(lasts, 1);
  EXPECT_GT(world->time().unscaledTime(), 0.0f);
  // The game's screen is the window's framebuffer, and the mouse acts as a finger.
  EXPECT_EQ(world->System<Input>().screenWidth(), kWidth);
  EXPECT_EQ(world->System<Input>().screenHeight(), kHeight);
  EXPECT_TRUE(world->System<Input>().mouseSimulatesTouch());
}

TEST_F(MainLoopTest, ATimeLimitOfZeroRunsOneFrameThatIsTheLast) {
  auto world = NewWorld();
  LoopLimits limits;
  // The limit is already reached at the start, yet one frame must still be drawn, and it must
  // carry the last flag.
  limits.seconds = 0.0;
  int lasts = 0;
  WorldAppHooks hooks;
  hooks.draw = [&](World&, int, int, bool last) { lasts += last ? 1 : 0; };
  WorldApp app(*world, limits, hooks);
  RunWindowLoop(*window_, app.Describe());
  EXPECT_EQ(app.frames(), 1);
  EXPECT_EQ(lasts, 1);
}

// An app for the window that writes down each call it gets and ends after its frames.
struct RecordingApp {
  int frames = 0;
  Input input;
  std::vector<std::string> calls;
  std::vector<AppFrame> seen;

  // The callbacks capture this, so the RecordingApp must stay alive and in place for as long as
  // the description is used.
  AppDescription Describe() {
    AppDescription app;
    app.input = [this] {
      calls.push_back("input");
      return &input;
    };
    app.init = [this] {
      calls.push_back("init");
      // False when frames is 0; the loop must then go to shutdown without asking for a frame.
      return frames > 0;
    };
    app.frame = [this](const AppFrame& frame) {
      calls.push_back("frame");
      seen.push_back(frame);
      // The frame is recorded before the comparison: with frames = 3 the answers are true, true,
      // false, so the third frame is the last.
      return static_cast<int>(seen.size()) < frames;
    };
    app.event = [this](AppEvent) { calls.push_back("event"); };
    app.shutdown = [this] {
      calls.push_back("shutdown");
      // A value other than 0, so the tests can tell that the loop's result comes from shutdown.
      return 7;
    };
    return app;
  }
};

TEST_F(MainLoopTest, TheWindowCallsTheAppOnceAFrameWithItsFramebufferUntilTheLastThenShutsDown) {
  RecordingApp app;
  app.frames = 3;
  EXPECT_EQ(RunWindowLoop(*window_, app.Describe()), 7);
  EXPECT_EQ(app.calls,
            (std::vector<std::string>{"input", "init", "frame", "frame", "frame", "shutdown"}));
  // Stops the test here on a wrong count, since seen[0] must not be read from an empty vector.
  ASSERT_EQ(app.seen.size(), 3u);
  EXPECT_FLOAT_EQ(app.seen[0].dt, World::kDefaultFrameTime);
  for (const AppFrame& frame : app.seen) {
    EXPECT_GT(frame.dt, 0.0f);
    EXPECT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.height, kHeight);
  }
  EXPECT_EQ(app.input.screenWidth(), kWidth);
  EXPECT_TRUE(app.input.mouseSimulatesTouch());
}

TEST_F(MainLoopTest, AnAppWithNothingToRunIsShutDownWithoutAFrame) {
  RecordingApp app;
  EXPECT_EQ(RunWindowLoop(*window_, app.Describe()), 7);
  EXPECT_EQ(app.calls, (std::vector<std::string>{"input", "init", "shutdown"}));
}

TEST_F(MainLoopTest, ScreenshotIsSavedAsAPngOfTheFrame) {
  auto world = NewWorld();
  Camera* camera = AddCamera(*world, {0, 0, 0}, {0, 0, 0});
  camera->SetClearFlags(Camera::ClearFlags::kSolidColor);
  camera->SetBackgroundColor(Color{1.0f, 0.5f, 0.0f, 1.0f});
  Screenshot shot = Draw(*world);
  // The process id keeps test programs that run at the same time from sharing a file.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("render_test_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(WritePng(shot, path.string(), error)) << error;
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for four channels, so pixels[0] to pixels[2] are the red, green and blue of
  // the first pixel.
  unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_EQ(pixels[0], 255);
  // Half of 255 is 127.5, so both 127 and 128 are accepted.
  EXPECT_NEAR(pixels[1], 128, 1);
  EXPECT_EQ(pixels[2], 0);
  stbi_image_free(pixels);
  std::filesystem::remove(path);

  // The PNG was just removed, so its path cannot serve as a folder and the write must fail with a
  // message.
  EXPECT_FALSE(WritePng(shot, (path / "no-such-folder" / "x.png").string(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WritePng(Screenshot{}, path.string(), error));
}

}  // namespace
}  // namespace bs::testing
