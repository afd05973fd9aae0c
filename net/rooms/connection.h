#pragma once
// What the room core knows about one connection.

#include <cstdint>
#include <string>

#include "net/rooms/rate_limiter.h"
#include "net/rooms/sink.h"

namespace bs::net::rooms {

class Room;

struct Connection {
  enum class State { kAwaitingHello, kInLobby, kInRoom };

  Connection(ConnectionId connection_id, double now, double messages_per_second)
      : id(connection_id), connected_at(now), last_heard(now), rate(messages_per_second, now) {}

  ConnectionId id;
  State state = State::kAwaitingHello;
  std::string app_version;
  std::string player_name;
  double connected_at;
  double last_heard;
  RateLimiter rate;
  // Messages over the rate in the current second: more than a second's worth is a flood.
  double drop_window_start = 0;
  std::uint32_t drops_in_window = 0;
  Room* room = nullptr;
  std::int32_t actor_id = 0;
};

}  // namespace bs::net::rooms
