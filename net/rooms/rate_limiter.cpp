#include "net/rooms/rate_limiter.h"

#include <algorithm>

namespace bs::net::rooms {

RateLimiter::RateLimiter(double per_second, double now)
    : per_second_(per_second), tokens_(per_second), last_(now) {}

bool RateLimiter::Take(double now) {
  if (now > last_) {
    tokens_ = std::min(per_second_, tokens_ + (now - last_) * per_second_);
    last_ = now;
  }
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

}  // namespace bs::net::rooms
