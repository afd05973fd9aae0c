#pragma once

#include <cstdint>
#include <string_view>

namespace bs::backend {

// A board named "W" + an English month name in capitals ("WDECEMBER") is a monthly board: the
// same name comes back every year, so its scores are kept per UTC calendar year and a new
// December starts empty. Every other board has the single period 0.
bool IsMonthlyBoard(std::string_view board);

// The period a board's scores go to at the given moment.
std::int32_t CurrentPeriod(std::string_view board, std::int64_t now_ms);

}  // namespace bs::backend
