#pragma once
// A token bucket per connection: a steady rate with bursts of one second's worth (or more, when
// one item may be larger than a second's worth, as a message is against a byte rate).

namespace bs::net::rooms {

class RateLimiter {
 public:
  RateLimiter(double per_second, double now) : RateLimiter(per_second, per_second, now) {}
  RateLimiter(double per_second, double burst, double now);
  // Takes this many tokens if there are as many; false means the item is over the rate.
  bool Take(double now, double amount = 1);

 private:
  double per_second_;
  double burst_;
  double tokens_;
  double last_;
};

}  // namespace bs::net::rooms
