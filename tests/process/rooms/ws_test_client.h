#pragma once
// A blocking WebSocket client of the room protocol for process tests: every wait has a time-out.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/wire/codec.h"

namespace bs::net::rooms {

class WsTestClient {
 public:
  struct Options {
    bool tls = false;
    std::string ca_file;  // certificate to trust, for TLS
    // The loopback address to connect from (127.0.0.0/8 are all this machine's).
    std::string source_address = "127.0.0.1";
    // A small receive buffer makes a slow link: the server's sends wait while it is full.
    int receive_buffer_bytes = 0;
    // The Origin header a browser page would send; empty: none, as the native client.
    std::string origin;
  };
  WsTestClient(int port, const Options& options);
  explicit WsTestClient(int port) : WsTestClient(port, Options{}) {}
  ~WsTestClient();

  bool ok() const;
  const std::string& error() const;

  bool Send(const wire::Message& message);
  bool SendRaw(std::span<const std::uint8_t> frame);
  // The next message, or none when nothing came in time or the connection closed.
  std::optional<wire::Message> Receive(double timeout_s = 5);
  // Skips other messages until one of type T.
  template <typename T>
  std::optional<T> Await(double timeout_s = 5) {
    while (auto m = Receive(timeout_s)) {
      if (auto* t = std::get_if<T>(&*m)) return *t;
    }
    return std::nullopt;
  }
  // True once the server closed the connection; its close reason then.
  bool closed() const;
  const std::string& close_reason() const;
  // The WebSocket close code the server gave (0 before a close).
  int close_code() const;
  // Drops the socket without a close handshake, as a killed process would.
  void Kill();

  // Hello with this version string, then waits for lobby joined.
  bool Hello(const std::string& version, const std::string& name);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// A plain HTTP GET; the status code and the body, or status 0 when the request failed.
struct HttpAnswer {
  int status = 0;
  std::string body;
};
HttpAnswer HttpGet(int port, const std::string& target,
                   const std::string& source_address = "127.0.0.1");

// Opens a TCP connection, writes the bytes, and closes it at once.
bool SendRawTcp(int port, const std::string& bytes);

}  // namespace bs::net::rooms
