/*
 * Records events in arrival order, with the bytes of all messages in one buffer.
 */
#include "net/rooms/server/inbound_batch.h"

#include <utility>

namespace bs::net::rooms {

void InboundBatch::AddMessage(ConnectionId id, std::span<const std::uint8_t> frame) {
  // The offset is the buffer's size before this frame is appended, so the event goes first.
  events_.push_back({Kind::kMessage, id, bytes_.size(), frame.size()});
  bytes_.insert(bytes_.end(), frame.begin(), frame.end());
}

void InboundBatch::AddEnded(ConnectionId id) {
  events_.push_back({Kind::kEnded, id});
}

void InboundBatch::AddDrop(ConnectionId id, wire::ErrorCode code, std::string reason) {
  events_.push_back({Kind::kDrop, id, 0, 0, code, std::move(reason)});
}

}  // namespace bs::net::rooms
