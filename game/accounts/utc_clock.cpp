/*
 * Keeps time as two anchors, a Unix moment and the World's unscaled time at that moment, and adds
 * what has elapsed since. The constructor and Set move both anchors together; moving one alone
 * would make the present jump.
 */
#include "game/accounts/utc_clock.h"

#include <chrono>
#include <cmath>

#include "engine/core/world.h"

namespace bs {

namespace {

std::int64_t DeviceUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

UtcClock::UtcClock(World& world) : world_(world) {
  Set(DeviceUnixMs());
}

void UtcClock::Set(std::int64_t unix_ms) {
  base_unix_ms_ = unix_ms;
  base_world_seconds_ = world_.time().unscaledTimeAsDouble();
}

std::int64_t UtcClock::NowUnixMs() const {
  const double elapsed = world_.time().unscaledTimeAsDouble() - base_world_seconds_;
  // Rounds down to whole milliseconds: 1.2345 s elapsed adds 1234.
  return base_unix_ms_ + static_cast<std::int64_t>(std::floor(elapsed * 1000.0));
}

UtcDate UtcClock::Today() const {
  return DateOf(NowUnixMs());
}

UtcDate UtcClock::DateOf(std::int64_t unix_ms) {
  using namespace std::chrono;
  // floor keeps moments before 1970 on their own day: -1 ms is 1969-12-31, where truncation would
  // give 1970-01-01.
  const sys_days day = floor<days>(sys_time<milliseconds>(milliseconds(unix_ms)));
  const year_month_day date(day);
  return UtcDate{static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                 static_cast<int>(unsigned(date.day()))};
}

std::int64_t UtcClock::UnixMsOf(int year, int month, int day) {
  using namespace std::chrono;
  // The month must be 1 to 12.
  const sys_days date = std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                        std::chrono::day(static_cast<unsigned>(day));
  return duration_cast<milliseconds>(date.time_since_epoch()).count();
}

}  // namespace bs
