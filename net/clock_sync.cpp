/*
 * Keeps a short window of ping samples and derives one offset, server time minus local time, that
 * NetworkTime adds to the caller's clock reading.
 */
#include "net/clock_sync.h"

#include <algorithm>
#include <cmath>

namespace bs::net {

void ClockSync::Seed(double server_time, double local_now) {
  if (seeded_ || !std::isfinite(server_time)) return;
  offset_ = server_time - local_now;
  seeded_ = true;
}

void ClockSync::AddPong(double local_sent, double server_time, double local_now) {
  double rtt = local_now - local_sent;
  if (!std::isfinite(server_time) || !std::isfinite(rtt) || rtt < 0) return;
  last_rtt_ = rtt;
  // Sent at 10.0, received at 10.2, server time 50.0: the offset is 50.0 + 0.1 - 10.2 = 39.9.
  samples_.push_back({rtt, server_time + rtt / 2 - local_now});
  if (samples_.size() > kSamples) samples_.pop_front();
  auto best = std::min_element(samples_.begin(), samples_.end(),
                               [](const Sample& a, const Sample& b) { return a.rtt < b.rtt; });
  offset_ = best->offset;
  seeded_ = true;
}

void ClockSync::Reset() {
  samples_.clear();
  seeded_ = false;
  offset_ = 0;
  last_rtt_ = 0;
  last_reported_ = 0;
}

double ClockSync::NetworkTime(double local_now) const {
  // After the offset drops, the last value repeats until the clock catches up.
  last_reported_ = std::max(last_reported_, local_now + offset_);
  return last_reported_;
}

}  // namespace bs::net
