#pragma once
// How the native client reaches a room server.

#include <cstddef>
#include <string>

namespace bs {

struct WebSocketSettings {
  // ws://127.0.0.1:7000/ or wss://rooms.example.org/
  std::string address;
  // Plain ws:// is for loopback only: secure calls must not cross a network in the clear. An
  // operator may allow it for a trusted network; secure calls then travel unencrypted.
  bool allow_plain_remote = false;
  // Extra PEM certificate authorities to trust besides the system's (a private server).
  std::string ca_file;
  double connect_timeout_s = 10;
  // Largest frame taken from the server; a room with many objects sends large ones on join.
  std::size_t max_frame_bytes = 1 << 20;
};

}  // namespace bs
