#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/api.h"

namespace bs::backend {

// HTTP/1.1 with keep-alive over plain TCP (TLS belongs to the proxy in front of a public
// server). Parses requests with a header and a body limit, hands them to the API and writes its
// answers in order, on a pool of I/O threads.
class HttpServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    int threads = 4;
    std::size_t body_limit = 65536;
  };
  HttpServer(Api& api, const Options& options);
  ~HttpServer();

  // The port the server listens on (the one the system chose when asked for 0).
  std::uint16_t Port() const;
  // Serves until Stop or SIGTERM / SIGINT.
  void Run();
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bs::backend
