#include "backend/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace bs::backend {

Clock SystemClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

std::string FormatUtc(std::int64_t ms) {
  std::int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int millis = static_cast<int>(ms - seconds * 1000);
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
  return text;
}

int UtcYear(std::int64_t ms) {
  std::time_t time = static_cast<std::time_t>(ms / 1000);
  std::tm parts{};
  gmtime_r(&time, &parts);
  return parts.tm_year + 1900;
}

}  // namespace bs::backend
