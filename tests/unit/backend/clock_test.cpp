/*
 * Checks the UTC text and the year of millisecond timestamps against fixed pairs, among them a
 * leap day and both sides of a new year.
 */
#include "backend/clock.h"

#include <gtest/gtest.h>

namespace bs::backend {
namespace {

TEST(BackendClockTest, MomentsAreWrittenInUtcToTheMillisecondAndYearsFollowThem) {
  struct Case {
    std::int64_t ms;
    const char* text;
    int year;
  };
  // The -1 case needs division that rounds down: truncating toward zero would put it in second 0
  // of 1970 instead of the last millisecond of 1969.
  for (Case c : {Case{0, "1970-01-01T00:00:00.000Z", 1970},
                 Case{1773532800000, "2026-03-15T00:00:00.000Z", 2026},
                 Case{1709210096789, "2024-02-29T12:34:56.789Z", 2024},
                 Case{951782399999, "2000-02-28T23:59:59.999Z", 2000},
                 Case{-1, "1969-12-31T23:59:59.999Z", 1969},
                 Case{1798761599999, "2026-12-31T23:59:59.999Z", 2026},
                 Case{1798761600000, "2027-01-01T00:00:00.000Z", 2027},
                 Case{253402300799999, "9999-12-31T23:59:59.999Z", 9999}}) {
    EXPECT_EQ(FormatUtc(c.ms), c.text) << c.ms;
    EXPECT_EQ(UtcYear(c.ms), c.year) << c.ms;
  }
}

}  // namespace
}  // namespace bs::backend
