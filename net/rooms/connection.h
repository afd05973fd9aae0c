/*
 * Per-connection state that RoomCore moves from awaiting hello to the lobby, into a room and back,
 * with the two token buckets that OnMessage charges.
 */
#pragma once
// What the room core knows about one connection.

#include <cstdint>
#include <string>

#include "net/rooms/rate_limiter.h"
#include "net/rooms/room_settings.h"
#include "net/rooms/sink.h"

namespace bs::net::rooms {

class Room;

struct Connection {
  enum class State { kAwaitingHello, kInLobby, kInRoom };

  Connection(ConnectionId connection_id, double now, const RoomSettings& settings)
      : id(connection_id),
        connected_at(now),
        last_heard(now),
        rate(settings.messages_per_second, settings.message_burst, now),
        byte_rate(settings.bytes_per_second, settings.ByteBurst(), now) {}

  ConnectionId id;
  State state = State::kAwaitingHello;
  std::string app_version;
  std::string player_name;
  double connected_at;
  double last_heard;
  RateLimiter rate;
  RateLimiter byte_rate;
  // Not owned: a lobby holds the room. Null, with actor_id 0, outside a room; JoinRoom and
  // LeaveRoom change both together with state.
  Room* room = nullptr;
  std::int32_t actor_id = 0;
};

}  // namespace bs::net::rooms
