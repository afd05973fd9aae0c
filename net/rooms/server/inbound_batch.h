#pragma once
// What one socket thread has for the room thread since its last hand-over, in the order it
// happened: whole messages, connections that ended and connections to drop. Handed over in one
// piece, so that a busy socket thread wakes the room thread once for many messages rather than
// once for each, and the messages' bytes lie side by side in one buffer instead of one
// allocation each. A connection's messages and its end keep their order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/rooms/sink.h"
#include "net/wire/error_code.h"

namespace bs::net::rooms {

class InboundBatch {
 public:
  void AddMessage(ConnectionId id, std::span<const std::uint8_t> frame);
  void AddEnded(ConnectionId id);
  void AddDrop(ConnectionId id, wire::ErrorCode code, std::string reason);

  bool empty() const { return events_.empty(); }
  std::size_t size() const { return events_.size(); }

  // Calls the handler's Message(id, frame), Ended(id) and Drop(id, code, reason) in the order
  // the events were added.
  template <typename Handler>
  void ForEach(Handler& handler) const {
    for (const Event& e : events_) {
      switch (e.kind) {
        case Kind::kMessage:
          handler.Message(e.id, std::span(bytes_).subspan(e.offset, e.size));
          break;
        case Kind::kEnded:
          handler.Ended(e.id);
          break;
        case Kind::kDrop:
          handler.Drop(e.id, e.code, e.reason);
          break;
      }
    }
  }

 private:
  enum class Kind : std::uint8_t { kMessage, kEnded, kDrop };
  struct Event {
    Kind kind;
    ConnectionId id;
    std::size_t offset = 0;
    std::size_t size = 0;
    wire::ErrorCode code = wire::ErrorCode::kNone;
    std::string reason;
  };

  std::vector<Event> events_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace bs::net::rooms
