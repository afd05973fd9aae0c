/*
 * Decides by an exact, case-sensitive match of what follows a leading W whether a board is split
 * by year.
 */
#include "backend/board_period.h"

#include <array>

#include "backend/clock.h"

namespace bs::backend {

bool IsMonthlyBoard(std::string_view board) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  if (board.size() < 2 || board.front() != 'W') return false;
  std::string_view month = board.substr(1);
  for (std::string_view name : kMonths) {
    if (month == name) return true;
  }
  return false;
}

std::int32_t CurrentPeriod(std::string_view board, std::int64_t now_ms) {
  // At a moment in 2026 "WMAY" gives 2026, while "WMAYOR" and "MAY" give 0.
  return IsMonthlyBoard(board) ? UtcYear(now_ms) : 0;
}

}  // namespace bs::backend
