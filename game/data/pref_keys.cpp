/*
 * Builds the leaderboard point key names, the monthly one extending the yearly one.
 */
#include "game/data/pref_keys.h"

#include <array>

namespace bs::pref_keys {

std::string YearlyPointsKeyName(int year) {
  return "W" + std::to_string(year);
}

std::string MonthlyPointsKeyName(int year, int month) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  // Keeps the index below within the table; year 2026 with month 3 gives "W2026WMARCH".
  if (month < 1 || month > 12) return {};
  return YearlyPointsKeyName(year) + "W" + std::string(kMonths[month - 1]);
}

}  // namespace bs::pref_keys
