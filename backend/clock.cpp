/*
 * Reads the system clock and turns epoch milliseconds into UTC text or a year. Both conversions go
 * through one split of the moment into calendar fields, which keeps no shared state and takes no
 * lock.
 */
#include "backend/clock.h"

#include <chrono>
#include <cstdio>

namespace bs::backend {
namespace {

// The calendar day and the time of day of a moment, by arithmetic alone: the C library's
// conversions take a process-wide lock, and every answer with a score formats two moments.
struct UtcParts {
  int year, month, day, hour, minute, second, millis;
};

UtcParts PartsOf(std::int64_t ms) {
  using namespace std::chrono;
  sys_time<milliseconds> moment{milliseconds(ms)};
  // floor rounds towards the past, so the time of day stays non-negative before 1970 too: -1 ms
  // falls on 1969-12-31 with in_day 86399999, which is 23:59:59.999.
  sys_days day = floor<days>(moment);
  year_month_day date{day};
  std::int64_t in_day = (moment - day).count();
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(in_day / 3'600'000),
          static_cast<int>(in_day / 60'000 % 60),
          static_cast<int>(in_day / 1000 % 60),
          static_cast<int>(in_day % 1000)};
}

// Fills the field from its last digit, padding with zeros, and returns the place just after it; 7
// in width 3 becomes "007". The value must not be negative, and digits beyond the width are lost.
char* Digits(char* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + width;
}

}  // namespace

Clock SystemClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

std::string FormatUtc(std::int64_t ms) {
  UtcParts p = PartsOf(ms);
  // Such years do not fit the four-digit field below.
  if (p.year < 0 || p.year > 9999) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.millis);
    return text;
  }
  std::string text(24, '\0');
  char* out = Digits(text.data(), p.year, 4);
  *out++ = '-';
  out = Digits(out, p.month, 2);
  *out++ = '-';
  out = Digits(out, p.day, 2);
  *out++ = 'T';
  out = Digits(out, p.hour, 2);
  *out++ = ':';
  out = Digits(out, p.minute, 2);
  *out++ = ':';
  out = Digits(out, p.second, 2);
  *out++ = '.';
  out = Digits(out, p.millis, 3);
  *out = 'Z';
  return text;
}

int UtcYear(std::int64_t ms) {
  return PartsOf(ms).year;
}

}  // namespace bs::backend
