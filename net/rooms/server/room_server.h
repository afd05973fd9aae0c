#pragma once
// broadside-rooms: the room core behind WebSocket I/O (TLS when configured), with GET /healthz
// and GET /metrics on the same port. The core runs on the thread that calls Run, so it needs no
// locks; the sockets are served by a few I/O threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/rooms/server/server_settings.h"

namespace bs::net::rooms {

class RoomServer {
 public:
  explicit RoomServer(const ServerSettings& settings);
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Binds the port. False, with the reason in error(), when the settings or the address fail.
  bool Start();
  std::uint16_t port() const;
  bool tls() const;
  const std::string& error() const;
  // Serves until SIGTERM or SIGINT, then closes every connection with a reason and returns.
  void Run();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bs::net::rooms
