/*
 * Needs no timer: Take first credits the time since the last refill, then charges the item.
 */
#include "net/rooms/rate_limiter.h"

#include <algorithm>

namespace bs::net::rooms {

RateLimiter::RateLimiter(double per_second, double burst, double now)
    : per_second_(per_second), burst_(std::max(burst, per_second)), tokens_(burst_), last_(now) {}

bool RateLimiter::Take(double now, double amount) {
  if (now > last_) {
    tokens_ = std::min(burst_, tokens_ + (now - last_) * per_second_);
    last_ = now;
  }
  // A refused item takes no tokens, but the refill above stays.
  if (tokens_ < amount) return false;
  tokens_ -= amount;
  return true;
}

}  // namespace bs::net::rooms
