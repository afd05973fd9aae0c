#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bs {
namespace {

// Runs the game client with the arguments; its exit status, or -1.
int RunBroadside(std::vector<std::string> args) {
  args.insert(args.begin(), BROADSIDE_PROGRAM);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    // The client's log is not what these tests read.
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class BroadsideWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (DISPLAY is unset)";
    folder_ = std::filesystem::temp_directory_path() /
              ("broadside_window_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
};

TEST_F(BroadsideWindowTest, SandboxScreenshotShowsTheSeaBelowTheSky) {
  std::string shot = (folder_ / "sandbox.png").string();
  ASSERT_EQ(RunBroadside({"--scene", "Sandbox", "--frames", "5", "--window", "640x360",
                          "--screenshot", shot, "--prefs", (folder_ / "prefs").string()}),
            0);
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  auto brightness = [&](int x, int row_from_top) {
    const unsigned char* p = pixels + (static_cast<std::size_t>(row_from_top) * w + x) * 3;
    return p[0] + p[1] + p[2];
  };
  // Deep water at the bottom is darker than any of the sky at the top. Read a quarter of the way
  // across: the middle has the speed slider at the bottom and the deck gun's arc rising to the
  // top.
  EXPECT_LT(brightness(w / 4, h - 5) + 150, brightness(w / 4, 5));
  stbi_image_free(pixels);
}

TEST_F(BroadsideWindowTest, WrongOptionsAreRefusedWithoutAWindow) {
  EXPECT_EQ(RunBroadside({"--window", "12x9000000"}), 2);
  EXPECT_EQ(RunBroadside({"--headless", "--screenshot", (folder_ / "x.png").string()}), 2);
  EXPECT_EQ(RunBroadside({"--scene", "NoSuchScene", "--frames", "1", "--prefs",
                          (folder_ / "prefs").string()}),
            2);
}

TEST_F(BroadsideWindowTest, AnUnwritableScreenshotIsAFailure) {
  EXPECT_EQ(
      RunBroadside({"--frames", "1", "--window", "320x180", "--prefs", (folder_ / "prefs").string(),
                    "--screenshot", (folder_ / "missing" / "x.png").string()}),
      1);
}

}  // namespace
}  // namespace bs
