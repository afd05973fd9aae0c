#pragma once
// The room service's clock: seconds as a double. It is the network time every peer agrees on.
// The real server reads a steady clock; tests step a manual one.

namespace bs::net::rooms {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
};

// A clock that moves only when told to, for tests and for the in-memory harness.
class ManualClock : public Clock {
 public:
  explicit ManualClock(double start = 0) : now_(start) {}
  double Now() const override { return now_; }
  void Set(double now) { now_ = now; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_;
};

}  // namespace bs::net::rooms
