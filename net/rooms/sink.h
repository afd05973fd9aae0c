#pragma once
// Where the room core's output goes. The harness (WebSocket server or in-memory transport)
// implements it. The core never waits on it, and an implementation must not call back into the
// core from inside these functions: queue the work instead.

#include <cstdint>
#include <string>
#include <vector>

#include "net/rooms/shared_frame.h"
#include "net/wire/error_code.h"

namespace bs::net::rooms {

using ConnectionId = std::uint64_t;

class Sink {
 public:
  virtual ~Sink() = default;
  // One encoded frame for one connection, in the order the core produced them.
  virtual void Send(ConnectionId connection, std::vector<std::uint8_t> frame) = 0;
  // The same, for a frame that several connections get: a harness that can queue the shared
  // bytes themselves overrides it; by default each connection gets its own copy.
  virtual void SendShared(ConnectionId connection, const SharedFrame& frame) {
    Send(connection, *frame);
  }
  // Close the connection after the frames already sent (the last of them is usually an error
  // message with the same reason). The core has forgotten the connection when this is called;
  // a later OnDisconnected for it is ignored.
  virtual void Close(ConnectionId connection, wire::ErrorCode code, const std::string& reason) = 0;
};

}  // namespace bs::net::rooms
