/*
 * Checks which bonus numbers can come up for given slots, and that equal seeds give equal draws.
 */
#include "game/accounts/bonus_draw.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/random/rng.h"

namespace bs {
namespace {

std::set<int> Drawn(int bonus, int yearly, int monthly) {
  // The fixed seed makes the 2000 draws the same on each run, so the set of numbers seen cannot
  // vary by chance.
  Rng rng(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(DrawBonusNumber(bonus, yearly, monthly, rng));
  return seen;
}

TEST(BonusDraw, EmptySlotsLeaveEveryNumberToWin) {
  EXPECT_EQ(Drawn(-1, -1, -1), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(BonusDraw, NumbersHeldInTheSlotsAreNotDrawnAgainExceptZero) {
  EXPECT_EQ(Drawn(3, 8, -1), (std::set<int>{0, 1, 2, 4, 5, 6, 7}));
  EXPECT_EQ(Drawn(0, -1, 5), (std::set<int>{0, 1, 2, 3, 4, 6, 7, 8}));
}

TEST(BonusDraw, SameSeedDrawsTheSameBonus) {
  Rng a(42);
  Rng b(42);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(DrawBonusNumber(1, 2, -1, a), DrawBonusNumber(1, 2, -1, b));
}

}  // namespace
}  // namespace bs
