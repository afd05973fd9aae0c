#pragma once

#include <functional>

#include "platform/http/http_types.h"

namespace bs {

// What carries requests over the network: Boost.Beast natively, fetch on the web, a scripted
// table in tests. Game code never sees a transport; it talks to HttpSystem, which hands the
// answers over on the main thread between frames.
class HttpTransport {
 public:
  using Done = std::function<void(HttpOutcome)>;

  virtual ~HttpTransport() = default;

  // Starts one request. `done` runs once with the outcome, on whichever thread the transport
  // uses. Requests still running when the transport is destroyed are dropped unanswered.
  virtual void Start(HttpRequest request, Done done) = 0;

  // Called on the main thread at the start of every frame with the World's unscaled time, so
  // that a transport that lives on the World's clock can answer.
  virtual void Poll(double now) { (void)now; }
};

}  // namespace bs
