/*
 * Feeds RateLimiter hand-picked times in seconds, so each refill can be worked out exactly and no
 * test has to wait.
 */
#include "net/rooms/rate_limiter.h"

#include <gtest/gtest.h>

namespace bs::net::rooms {
namespace {

TEST(RateLimiter, AllowsABurstOfOneSecondThenTheSteadyRate) {
  RateLimiter limiter(10, 0);
  int taken = 0;
  for (int i = 0; i < 20; ++i) taken += limiter.Take(0) ? 1 : 0;
  EXPECT_EQ(taken, 10);
  // Half an item is back after 0.05 s at 10 a second. The refused take must not lose it, or the
  // one at 0.1 would fail.
  EXPECT_FALSE(limiter.Take(0.05));
  EXPECT_TRUE(limiter.Take(0.1));
  EXPECT_FALSE(limiter.Take(0.1));
}

TEST(RateLimiter, LongSilenceDoesNotSaveUpMoreThanOneSecond) {
  RateLimiter limiter(5, 0);
  int taken = 0;
  // 100 s at 5 a second would come to 500, but the bucket holds 5.
  for (int i = 0; i < 20; ++i) taken += limiter.Take(100) ? 1 : 0;
  EXPECT_EQ(taken, 5);
}

TEST(RateLimiter, CountsAmountsAndTakesAnItemLargerThanASecondsWorthFromAFullBucket) {
  // 100 bytes a second, with room for one 250-byte message.
  RateLimiter bytes(100, 250, 0);
  EXPECT_TRUE(bytes.Take(0, 250));
  // One second brings back 100, short of 150; at 1.5 s there are exactly 150, which leaves nothing
  // for the next take.
  EXPECT_FALSE(bytes.Take(1, 150));
  EXPECT_TRUE(bytes.Take(1.5, 150));
  EXPECT_FALSE(bytes.Take(1.5, 1));
  EXPECT_TRUE(bytes.Take(100, 250));
  EXPECT_FALSE(bytes.Take(100, 1));
}

}  // namespace
}  // namespace bs::net::rooms
