/*
 * Checks a limiter for password attempts that counts by user name and by address within a time
 * window. Begin returns an attempt that holds a place until it is marked failed or succeeded, or
 * is dropped; a wait above zero means it was not admitted. Times are passed in as milliseconds, so
 * no test sleeps.
 */
#include "backend/login_throttle.h"

#include <gtest/gtest.h>

#include <vector>

namespace bs::backend {
namespace {

TEST(BackendLoginThrottleTest, UserNameIsHeldBackAfterItsFailuresUntilTheWindowPasses) {
  LoginThrottle throttle(3, 100, 60'000);
  for (int i = 0; i < 3; ++i) {
    LoginThrottle::Attempt attempt = throttle.Begin("anna", "10.0.0.1", 1000 + i);
    EXPECT_EQ(attempt.WaitMs(), 0);
    attempt.Failed();
  }
  // The oldest failure sets the wait: 1000 + 60,000 - 2000 = 59,000. At 61,000 it has left the
  // window and one place is free again.
  EXPECT_EQ(throttle.Begin("anna", "10.0.0.2", 2000).WaitMs(), 59'000);
  EXPECT_EQ(throttle.Begin("boris", "10.0.0.1", 2000).WaitMs(), 0);
  EXPECT_EQ(throttle.Begin("anna", "10.0.0.2", 61'000).WaitMs(), 0);
}

TEST(BackendLoginThrottleTest, AddressIsHeldBackAcrossUserNames) {
  LoginThrottle throttle(100, 4, 10'000);
  for (int i = 0; i < 4; ++i) throttle.Begin("user" + std::to_string(i), "10.0.0.9", 0).Failed();
  EXPECT_GT(throttle.Begin("fresh", "10.0.0.9", 5).WaitMs(), 0);
  EXPECT_EQ(throttle.Begin("fresh", "10.0.0.8", 5).WaitMs(), 0);
  // Success clears the count of a user name but not the failures of an address, which stay at 4.
  throttle.Begin("fresh", "10.0.0.8", 5).Succeeded();
  EXPECT_GT(throttle.Begin("other", "10.0.0.9", 5).WaitMs(), 0);
  EXPECT_EQ(throttle.FailureCount(), 4);
}

TEST(BackendLoginThrottleTest, SuccessClearsTheUserNameCount) {
  LoginThrottle throttle(2, 100, 10'000);
  // Left open on purpose: together with the failure below it fills both places of the name.
  LoginThrottle::Attempt right = throttle.Begin("anna", "a", 0);
  throttle.Begin("anna", "a", 1).Failed();
  EXPECT_GT(throttle.Begin("anna", "b", 2).WaitMs(), 0);
  right.Succeeded();
  EXPECT_EQ(throttle.Begin("anna", "b", 3).WaitMs(), 0);
}

TEST(BackendLoginThrottleTest, GuessesInFlightTogetherAreHeldToTheLimit) {
  LoginThrottle throttle(5, 50, 60'000);
  std::vector<LoginThrottle::Attempt> guesses;
  // Keeping the attempts in the vector keeps their places taken, so 5 are admitted and the other
  // 59 are told to wait.
  for (int i = 0; i < 64; ++i) guesses.push_back(throttle.Begin("anna", "10.0.0.1", 100));
  int checked = 0;
  for (LoginThrottle::Attempt& guess : guesses) {
    if (guess.WaitMs() > 0) continue;
    ++checked;
    guess.Failed();
  }
  EXPECT_EQ(checked, 5);
  EXPECT_EQ(throttle.FailureCount(), 5);
  EXPECT_GT(throttle.Begin("anna", "10.0.0.2", 200).WaitMs(), 0);
}

TEST(BackendLoginThrottleTest, PlacesComeBackFromChecksWithoutAWrongPassword) {
  LoginThrottle throttle(2, 2, 60'000);
  // Checks that never reached a verdict (the storage failed) hold nothing afterwards.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(throttle.Begin("anna", "10.0.0.1", i).WaitMs(), 0);
  // A good password gives the address its place back: only the failure stays counted.
  throttle.Begin("boris", "10.0.0.1", 10).Succeeded();
  throttle.Begin("carla", "10.0.0.1", 11).Failed();
  EXPECT_EQ(throttle.Begin("dora", "10.0.0.1", 12).WaitMs(), 0);
  throttle.Begin("dora", "10.0.0.1", 13).Failed();
  EXPECT_GT(throttle.Begin("emil", "10.0.0.1", 14).WaitMs(), 0);
  EXPECT_EQ(throttle.FailureCount(), 2);
}

}  // namespace
}  // namespace bs::backend
