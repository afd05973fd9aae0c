/*
 * Checks the path from game code through Device::Of(world) to whichever backend that world has.
 * RecordingDeviceBackend::Install puts in a backend that keeps opened addresses and counts
 * vibrations, and returns a reference for the test to inspect. Address checking happens in Device
 * ahead of the backend, so a refused address leaves the recorder untouched. A world with no
 * backend installed writes requests to its own log.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/device/recording_device_backend.h"

namespace bs {
namespace {

// Game code as a menu has it: a link button and a purchase that the player cannot afford.
class MenuLinks : public Component {
 public:
  void OpenLink(const std::string& address) { Device::Of(world()).OpenUrl(address); }
  void NotEnoughGold() { Device::Of(world()).Vibrate(); }
};

TEST(DeviceTest, GameCodeOpensLinksAndVibratesThroughItsWorldsDevice) {
  World world;
  RecordingDeviceBackend& device = RecordingDeviceBackend::Install(world);
  auto* menu = world.CreateObject("Menu")->AddComponent<MenuLinks>();
  menu->OpenLink("https://example.org/privacy-policy.html");
  menu->NotEnoughGold();
  menu->NotEnoughGold();
  ASSERT_EQ(device.opened().size(), 1u);
  EXPECT_EQ(device.opened()[0], "https://example.org/privacy-policy.html");
  EXPECT_EQ(device.vibrations(), 2);
}

TEST(DeviceTest, AddressThatIsNoWebAddressNeverReachesThePlatformAndIsLoggedSafely) {
  World world;
  RecordingDeviceBackend& device = RecordingDeviceBackend::Install(world);
  // The newline inside the address would start a second, forged log line if it were written raw.
  // It is logged as '?', and the address is put in quotes so its ends are visible.
  EXPECT_FALSE(Device::Of(world).OpenUrl("javascript:alert(1)\nwarning: forged"));
  EXPECT_FALSE(Device::Of(world).OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(device.opened().empty());
  EXPECT_EQ(world.log().Count(LogLevel::kWarning), 2u);
  EXPECT_TRUE(world.log().Contains("\"javascript:alert(1)?warning: forged\""));
  EXPECT_FALSE(world.log().Contains("\n"));
}

TEST(DeviceTest, WorldWithoutADeviceLogsOneLinePerRequest) {
  World world;
  // The result is true although nothing is opened: it reports that the address was accepted, and
  // the logging device counts as taking it.
  EXPECT_TRUE(Device::Of(world).OpenUrl("https://example.org/store"));
  Device::Of(world).Vibrate();
  ASSERT_EQ(world.log().lines().size(), 2u);
  EXPECT_EQ(world.log().lines()[0].text, "open address: https://example.org/store");
  EXPECT_EQ(world.log().lines()[1].text, "vibrate");
  EXPECT_EQ(world.log().Count(LogLevel::kInfo), 2u);
}

TEST(DeviceTest, EachWorldHasItsOwnDeviceAndInstallingAgainReplacesTheBackend) {
  World first;
  World second;
  RecordingDeviceBackend& first_device = RecordingDeviceBackend::Install(first);
  Device::Of(second).Vibrate();
  EXPECT_EQ(first_device.vibrations(), 0);
  EXPECT_TRUE(second.log().Contains("vibrate"));

  // From here on the test reads just the replacement. The earlier reference belongs to a backend
  // that is no longer installed, so it is left alone.
  RecordingDeviceBackend& replacement = RecordingDeviceBackend::Install(first);
  Device::Of(first).Vibrate();
  EXPECT_EQ(replacement.vibrations(), 1);
  EXPECT_EQ(&Device::Of(first).backend(), &replacement);

  // No backend: back to the logging device.
  Device::Install(first, nullptr);
  Device::Of(first).Vibrate();
  EXPECT_TRUE(first.log().Contains("vibrate"));
}

}  // namespace
}  // namespace bs
