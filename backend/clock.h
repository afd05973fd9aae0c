#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bs::backend {

// Milliseconds since the Unix epoch, UTC. The service takes its clock as a function so that tests
// can move time without waiting.
using Clock = std::function<std::int64_t()>;

Clock SystemClock();

// "2026-03-01T12:00:00.123Z"
std::string FormatUtc(std::int64_t ms);

// The calendar year in UTC at the given moment.
int UtcYear(std::int64_t ms);

}  // namespace bs::backend
