#include "backend/login_throttle.h"

#include <gtest/gtest.h>

namespace bs::backend {
namespace {

TEST(BackendLoginThrottleTest, UserNameIsHeldBackAfterItsFailuresUntilTheWindowPasses) {
  LoginThrottle throttle(3, 100, 60'000);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(throttle.WaitMs("anna", "10.0.0.1", 1000 + i), 0);
    throttle.Failed("anna", "10.0.0.1", 1000 + i);
  }
  EXPECT_EQ(throttle.WaitMs("anna", "10.0.0.2", 2000), 59'000);
  EXPECT_EQ(throttle.WaitMs("boris", "10.0.0.1", 2000), 0);
  EXPECT_EQ(throttle.WaitMs("anna", "10.0.0.2", 61'000), 0);
}

TEST(BackendLoginThrottleTest, AddressIsHeldBackAcrossUserNames) {
  LoginThrottle throttle(100, 4, 10'000);
  for (int i = 0; i < 4; ++i) throttle.Failed("user" + std::to_string(i), "10.0.0.9", 0);
  EXPECT_GT(throttle.WaitMs("fresh", "10.0.0.9", 5), 0);
  EXPECT_EQ(throttle.WaitMs("fresh", "10.0.0.8", 5), 0);
  throttle.Succeeded("fresh");
  EXPECT_GT(throttle.WaitMs("other", "10.0.0.9", 5), 0);
  EXPECT_EQ(throttle.FailureCount(), 4);
}

TEST(BackendLoginThrottleTest, SuccessClearsTheUserNameCount) {
  LoginThrottle throttle(2, 100, 10'000);
  throttle.Failed("anna", "a", 0);
  throttle.Failed("anna", "a", 1);
  EXPECT_GT(throttle.WaitMs("anna", "b", 2), 0);
  throttle.Succeeded("anna");
  EXPECT_EQ(throttle.WaitMs("anna", "b", 3), 0);
}

}  // namespace
}  // namespace bs::backend
