#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/api.h"
#include "backend/static_files.h"

namespace bs::backend {

// HTTP/1.1 with keep-alive over plain TCP (TLS belongs to the proxy in front of a public
// server). Parses requests with a header and a body limit, hands them to the API and writes its
// answers in order, on a pool of I/O threads. The API decides which requests it answers on the
// I/O thread and which it hands to threads of its own.
//
// Open connections are capped, in all and per client address; beyond the cap a new connection
// gets a 503 and is closed. Near the cap, and while the process is out of descriptors, idle
// kept-alive connections are given the short busy idle time instead of the usual one. Out of
// descriptors, waiting connections are told to come back later instead of waiting unseen.
class HttpServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    int threads = 4;
    std::size_t body_limit = 65536;
    // Lowered at start to what the process's descriptor limit leaves room for.
    std::size_t max_connections = 4096;
    std::size_t max_connections_per_address = 128;
    std::chrono::milliseconds idle_timeout{60'000};
    std::chrono::milliseconds busy_idle_timeout{5'000};
    // The web page's files, served at every path that is not one of the API's; none: only the
    // API answers.
    const StaticFiles* files = nullptr;
  };
  HttpServer(Api& api, const Options& options);
  ~HttpServer();

  // The port the server listens on (the one the system chose when asked for 0).
  std::uint16_t Port() const;
  // Serves until Stop or SIGTERM / SIGINT, each event loop on a thread of its own.
  void Run();
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bs::backend
