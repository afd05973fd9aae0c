#pragma once

#include "platform/http/http_transport.h"

namespace bs {

// The browser's transport: each request goes out through Emscripten's fetch (the page's own
// XMLHttpRequest), so the browser's rules apply: its certificate checks, its cross-origin
// rules, its proxy. Answers arrive on the main thread; an answer of any HTTP status is an
// answer, a request that brought none is an error. Requests still running when the transport
// is destroyed are dropped unanswered.
class FetchHttpTransport : public HttpTransport {
 public:
  FetchHttpTransport() = default;
  ~FetchHttpTransport() override;
  FetchHttpTransport(const FetchHttpTransport&) = delete;
  FetchHttpTransport& operator=(const FetchHttpTransport&) = delete;

  void Start(HttpRequest request, Done done) override;

  struct Pending;

 private:
  Pending* first_ = nullptr;
};

}  // namespace bs
