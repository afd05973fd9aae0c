/*
 * Runs DesktopDevice against a small shell script in place of a real browser opener and checks
 * what reaches the script and what reaches the log. The fixture builds the script in a folder of
 * its own, and the script leaves a file behind when it runs, which is how a test knows whether it
 * was started. Tests call WaitForOpeners before looking at that file or at errors, since the
 * opener runs as a separate process.
 */
#include "platform/window/desktop_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/log.h"

namespace bs {
namespace {

// A stand-in for the desktop's browser opener that writes down the arguments it was given.
class DesktopDeviceTest : public ::testing::Test {
 protected:
  // The process id and the test name go into the folder name, so tests running side by side do not
  // share a script or its output.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("desktop_device_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    opener_ = folder_ / "opener";
    // Writes the argument count, a newline and the first argument, with no newline at the end. The
    // temporary stream closes the file at the end of this statement, before the script is made
    // executable and run.
    std::ofstream(opener_) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.args\"\n";
    std::filesystem::permissions(opener_, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  DesktopDeviceOptions Options(bool open_urls) const {
    DesktopDeviceOptions options;
    options.open_urls = open_urls;
    options.opener = opener_.string();
    return options;
  }
  bool OpenerRan() const { return std::filesystem::exists(opener_.string() + ".args"); }
  std::string OpenerArguments() const {
    std::ifstream in(opener_.string() + ".args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
  std::filesystem::path opener_;
  Log log_;
};

TEST_F(DesktopDeviceTest, ByDefaultAddressesAndVibrationsAreOnlyLogged) {
  DesktopDevice device(log_, Options(false));
  device.OpenUrl("https://example.org/store");
  device.Vibrate();
  device.WaitForOpeners();
  EXPECT_FALSE(OpenerRan());
  ASSERT_EQ(log_.lines().size(), 2u);
  EXPECT_EQ(log_.lines()[0].text, "open address: https://example.org/store");
  EXPECT_EQ(log_.lines()[1].text, "vibrate");
}

TEST_F(DesktopDeviceTest, AllowedOpenerGetsTheAddressAsItsOneArgumentUntouchedByAShell) {
  DesktopDevice device(log_, Options(true));
  // Packed with characters a shell would act on: & and ; end a command, $( ) and backquotes run
  // one, and ${IFS} gives a space. The expected "1" followed by the unchanged address shows that
  // it arrived whole as a single argument.
  const std::string address = "https://example.org/?a=1&b=$(touch${IFS}x);`id`|cat'\"";
  device.OpenUrl(address);
  device.WaitForOpeners();
  EXPECT_EQ(OpenerArguments(), "1\n" + address);
  EXPECT_EQ(log_.Count(LogLevel::kError), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "x"));
}

TEST_F(DesktopDeviceTest, AddressThatIsNoWebAddressIsNeverOpenedEvenWhenOpeningIsAllowed) {
  DesktopDevice device(log_, Options(true));
  device.OpenUrl("file:///etc/passwd");
  device.OpenUrl("https://example.org/\n\x1b[2J");
  device.WaitForOpeners();
  EXPECT_FALSE(OpenerRan());
  EXPECT_EQ(log_.Count(LogLevel::kWarning), 2u);
  EXPECT_TRUE(log_.Contains("open address: https://example.org/??[2J"));
}

TEST_F(DesktopDeviceTest, MissingOpenerIsAnErrorLineAndNothingElse) {
  DesktopDeviceOptions options = Options(true);
  options.opener = (folder_ / "no-such-opener").string();
  DesktopDevice device(log_, options);
  device.OpenUrl("https://example.org/");
  device.WaitForOpeners();
  EXPECT_EQ(log_.Count(LogLevel::kError), 1u);
  EXPECT_TRUE(log_.Contains("could not start"));
}

}  // namespace
}  // namespace bs
