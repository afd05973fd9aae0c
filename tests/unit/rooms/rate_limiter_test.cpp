#include "net/rooms/rate_limiter.h"

#include <gtest/gtest.h>

namespace bs::net::rooms {
namespace {

TEST(RateLimiter, AllowsABurstOfOneSecondThenTheSteadyRate) {
  RateLimiter limiter(10, 0);
  int taken = 0;
  for (int i = 0; i < 20; ++i) taken += limiter.Take(0) ? 1 : 0;
  EXPECT_EQ(taken, 10);
  EXPECT_FALSE(limiter.Take(0.05));
  EXPECT_TRUE(limiter.Take(0.1));
  EXPECT_FALSE(limiter.Take(0.1));
}

TEST(RateLimiter, LongSilenceDoesNotSaveUpMoreThanOneSecond) {
  RateLimiter limiter(5, 0);
  int taken = 0;
  for (int i = 0; i < 20; ++i) taken += limiter.Take(100) ? 1 : 0;
  EXPECT_EQ(taken, 5);
}

}  // namespace
}  // namespace bs::net::rooms
