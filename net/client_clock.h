#pragma once
// The client's own steady clock in seconds, for ping round trips and the network time
// estimate. Tests and the in-memory harness step one by hand; the native client reads a
// steady clock (platform/websocket/steady_client_clock.h).

namespace bs::net {

class ClientClock {
 public:
  virtual ~ClientClock() = default;
  virtual double Now() const = 0;
};

}  // namespace bs::net
