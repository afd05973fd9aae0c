/*
 * Checks the random number generator against a known sequence, then the limits of its ranges and
 * shapes, and last its place inside a world. Seeds are fixed, so every run draws the same numbers
 * and a failure can be repeated. Each world draws from its own generator, seeded by its
 * constructor argument.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/world.h"
#include "engine/random/rng.h"

namespace bs {
namespace {

TEST(Rng, MatchesThePcg32ReferenceSequence) {
  // The reference generator's published first outputs for seed 42, stream 54.
  Rng rng(42u, 54u);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                    0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(rng.NextUInt(), e);
}

TEST(Rng, IntRangeExcludesTheMaximumAndReachesEveryValue) {
  Rng rng(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = rng.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // The seven values are -3 to 3, as 4 is excluded.
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(rng.Range(5, 5), 5);
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(rng.Range(5, 2), 5);
}

TEST(Rng, FloatRangeStaysInsideBothEnds) {
  Rng rng(9);
  for (int i = 0; i < 2000; ++i) {
    float v = rng.Range(1.0f, 9.0f);
    ASSERT_GE(v, 1.0f);
    // Unlike the integer form, the float range may return its upper end.
    ASSERT_LE(v, 9.0f);
    float u = rng.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_EQ(rng.Range(2.0f, 2.0f), 2.0f);
  EXPECT_LE(rng.InsideUnitSphere().magnitude(), 1.0f);
  EXPECT_NEAR(rng.OnUnitSphere().magnitude(), 1.0f, 1e-5f);
}

TEST(Rng, SameSeedSameNumbersAndWorldsDoNotShareAGenerator) {
  World a(123);
  World b(123);
  std::vector<int> from_a;
  for (int i = 0; i < 5; ++i) from_a.push_back(a.rng().Range(0, 1000));
  // Drawing from a did not move b.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b.rng().Range(0, 1000), from_a[i]);
  World c(124);
  std::vector<int> from_c;
  for (int i = 0; i < 5; ++i) from_c.push_back(c.rng().Range(0, 1000));
  EXPECT_NE(from_a, from_c);
}

}  // namespace
}  // namespace bs
