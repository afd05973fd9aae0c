#pragma once
// The native client's link to a room server: a WebSocket over TCP, with TLS for wss:// (the
// server's certificate and host name verified). One I/O thread does all the network work; what
// arrives waits in a queue until the main thread polls it between frames.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/transport.h"
#include "platform/websocket/websocket_settings.h"

namespace bs {

class WebSocketTransport : public net::Transport {
 public:
  explicit WebSocketTransport(WebSocketSettings settings);
  ~WebSocketTransport() override;
  WebSocketTransport(const WebSocketTransport&) = delete;
  WebSocketTransport& operator=(const WebSocketTransport&) = delete;

  void Open() override;
  void Send(std::vector<std::uint8_t> frame) override;
  void Close() override;
  std::vector<net::TransportEvent> Poll() override;
  bool confidential() const override { return confidential_; }

  struct Impl;

 private:
  WebSocketSettings settings_;
  std::atomic<bool> confidential_{false};
  std::unique_ptr<Impl> impl_;
};

}  // namespace bs
