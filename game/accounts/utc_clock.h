#pragma once

#include <cstdint>

namespace bs {

class World;

struct UtcDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
};

// Calendar time in UTC as the game sees it, one per World (world.Context<UtcClock>()). It is
// the device's clock read once, when the World first asks, and then moved on by the World's own
// unscaled clock, so that a suspended app or a test's virtual time stays consistent. Tests put
// it at any moment with Set.
class UtcClock {
 public:
  explicit UtcClock(World& world);

  // From now on, this moment (milliseconds since 1970-01-01 00:00 UTC) is the present, and time
  // runs on with the World.
  void Set(std::int64_t unix_ms);
  std::int64_t NowUnixMs() const;
  UtcDate Today() const;

  static UtcDate DateOf(std::int64_t unix_ms);
  // Milliseconds since 1970 of midnight UTC at the start of that day.
  static std::int64_t UnixMsOf(int year, int month, int day);

 private:
  World& world_;
  std::int64_t base_unix_ms_ = 0;
  double base_world_seconds_ = 0.0;
};

}  // namespace bs
