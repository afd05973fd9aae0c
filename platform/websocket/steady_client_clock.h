#pragma once
// The client's clock for pings and network time (native and page alike): a steady clock that
// no clock change of the device moves.

#include <chrono>

#include "net/client_clock.h"

namespace bs {

class SteadyClientClock : public net::ClientClock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace bs
