#pragma once
// A token bucket per connection: a steady rate with bursts of one second's worth.

namespace bs::net::rooms {

class RateLimiter {
 public:
  RateLimiter(double per_second, double now);
  // Takes one token if there is one; false means the message is over the rate.
  bool Take(double now);

 private:
  double per_second_;
  double tokens_;
  double last_;
};

}  // namespace bs::net::rooms
