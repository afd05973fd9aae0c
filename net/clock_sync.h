#pragma once
// Estimates the room server's clock from ping exchanges: each pong carries the server's time;
// half the round trip is the likely transit. The sample with the shortest round trip among the
// recent ones is the least disturbed by queueing, so it sets the offset. Network time never
// runs backwards when a better sample moves the estimate.

#include <cstddef>
#include <deque>

namespace bs::net {

class ClockSync {
 public:
  static constexpr std::size_t kSamples = 8;

  // A first, rough estimate from a message stamped with the server's time on arrival.
  void Seed(double server_time, double local_now);
  // One ping exchange: sent at local_sent, answered with server_time, received at local_now.
  void AddPong(double local_sent, double server_time, double local_now);
  void Reset();

  bool seeded() const { return seeded_; }
  // The server's clock now, in seconds.
  double NetworkTime(double local_now) const;
  // The last measured round trip, in seconds (0 before the first pong).
  double roundTrip() const { return last_rtt_; }

 private:
  struct Sample {
    double rtt;
    double offset;
  };
  std::deque<Sample> samples_;
  bool seeded_ = false;
  double offset_ = 0;
  double last_rtt_ = 0;
  mutable double last_reported_ = 0;
};

}  // namespace bs::net
