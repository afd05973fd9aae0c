#pragma once
// The address of a room server: ws://host:port/path or wss://host:port/path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bs {

struct RoomServerAddress {
  bool secure = false;  // wss: TLS with the server's certificate verified
  std::string host;     // without brackets for IPv6 literals
  std::uint16_t port = 0;
  std::string target = "/";

  // "host:port" as the WebSocket handshake's Host header wants it.
  std::string HostHeader() const;
};

// Nothing for other schemes, user info, fragments, bad ports, spaces or control characters.
std::optional<RoomServerAddress> ParseRoomServerAddress(std::string_view text);

// "localhost" or a loopback IP literal (127.0.0.0/8, ::1).
bool IsLoopbackHost(std::string_view host);

}  // namespace bs
