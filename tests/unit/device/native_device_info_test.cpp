/*
 * Feeds made-up text in the layout of Linux's /proc files to the parsers for total memory and
 * network routes, so the results do not depend on the machine, apart from one check that its real
 * memory is above zero.
 */
#include "engine/device/native_device_info.h"

#include <gtest/gtest.h>

#include <sstream>

namespace bs::native_device_info {
namespace {

TEST(NativeDeviceInfo, TheMemoryIsTheTotalLineInMegabytes) {
  // The wanted line comes second, so it has to be found by its label. 2048000 kB / 1024 = 2000
  // megabytes; without that line the answer is 0.
  std::istringstream meminfo("MemFree:  1000 kB\nMemTotal:       2048000 kB\nSwap: 1 kB\n");
  EXPECT_EQ(MemTotalMegabytes(meminfo), 2000);
  std::istringstream nothing("MemFree:  1000 kB\n");
  EXPECT_EQ(MemTotalMegabytes(nothing), 0);
  EXPECT_GT(SystemMemoryMegabytes(), 0) << "this machine's own memory";
}

TEST(NativeDeviceInfo, OnlyARouteBeyondLoopbackIsANetwork) {
  const char* header = "Iface\tDestination\tGateway\tFlags\n";
  std::istringstream wired(std::string(header) + "eth0\t00000000\t010200C0\t0003\n");
  EXPECT_TRUE(HasNetworkRoute(wired));
  std::istringstream own(std::string(header) + "lo\t0000007F\t00000000\t0001\n");
  EXPECT_FALSE(HasNetworkRoute(own));
  // A table with nothing but its header row must not count the header as a route.
  std::istringstream none(header);
  EXPECT_FALSE(HasNetworkRoute(none));
}

}  // namespace
}  // namespace bs::native_device_info
