/*
 * Checks when loops are given a core each, and that keeping one thread on a core leaves the
 * calling thread's cores as they were.
 */
#include "backend/usable_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <vector>

namespace bs::backend {
namespace {

TEST(BackendUsableCoresTest, LoopsKeepToOneCoreEachOnlyWhenTheyAreAsManyAsTheCores) {
  struct Case {
    int loops;
    std::vector<int> usable;
    std::vector<int> kept;
  };
  // Equal counts give one core per loop, except that a single loop on a single core gets an empty
  // list.
  for (const Case& c : {Case{2, {6, 7}, {6, 7}}, Case{3, {0, 4, 9}, {0, 4, 9}}, Case{1, {3}, {}},
                        Case{2, {6, 7, 8}, {}}, Case{4, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
                        Case{3, {6, 7}, {}}, Case{2, {}, {}}}) {
    EXPECT_EQ(CoresForLoops(c.loops, c.usable), c.kept) << c.loops << " loops";
  }
}

TEST(BackendUsableCoresTest, AThreadKeptOnACoreRunsThereAloneAndTheOthersKeepTheirCores) {
  std::vector<int> usable = UsableCoreIds();
  ASSERT_EQ(static_cast<int>(usable.size()), UsableCores());
  int core = usable.back();
  std::vector<int> seen;
  std::thread kept([&] {
    // A failed ASSERT leaves only this lambda, so seen stays empty and the comparison after join
    // fails too.
    ASSERT_TRUE(KeepThisThreadOn(core));
    seen = UsableCoreIds();
  });
  kept.join();
  EXPECT_EQ(seen, std::vector<int>{core});
  EXPECT_EQ(UsableCoreIds(), usable);
}

}  // namespace
}  // namespace bs::backend
