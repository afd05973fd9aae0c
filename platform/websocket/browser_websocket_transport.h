#pragma once
// The page's link to a room server: the browser's own WebSocket (wss:// with the browser's
// certificate checks). Its events arrive on the main thread between frames and wait in a queue
// until the networking service polls them.

#include <cstdint>
#include <memory>
#include <vector>

#include "net/transport.h"
#include "platform/websocket/websocket_settings.h"

namespace bs {

class BrowserWebSocketTransport : public net::Transport {
 public:
  explicit BrowserWebSocketTransport(WebSocketSettings settings);
  ~BrowserWebSocketTransport() override;
  BrowserWebSocketTransport(const BrowserWebSocketTransport&) = delete;
  BrowserWebSocketTransport& operator=(const BrowserWebSocketTransport&) = delete;

  void Open() override;
  void Send(std::vector<std::uint8_t> frame) override;
  void Close() override;
  std::vector<net::TransportEvent> Poll() override;
  bool confidential() const override { return confidential_; }

  // One connection: its socket and the queue its callbacks fill.
  struct Connection;

 private:
  void Fail(net::TransportEvent event);

  WebSocketSettings settings_;
  bool confidential_ = false;
  std::unique_ptr<Connection> connection_;
  std::vector<net::TransportEvent> events_;
};

}  // namespace bs
