#pragma once
// Counters of one room service, for the metrics page and for tests.

#include <cstdint>

namespace bs::net::rooms {

struct RoomStats {
  std::uint64_t connections = 0;  // open now
  std::uint64_t users = 0;        // open now and past their hello
  std::uint64_t rooms = 0;        // open now
  std::uint64_t messages_in = 0;
  std::uint64_t messages_out = 0;
  std::uint64_t bytes_in = 0;
  std::uint64_t bytes_out = 0;
  std::uint64_t decode_errors = 0;     // frames that did not decode or were too large
  std::uint64_t refused = 0;           // operations answered with an error message
  std::uint64_t calls_dropped = 0;     // calls not relayed (outside a room, missing view or player)
  std::uint64_t closed_by_server = 0;  // connections the service closed with a reason
};

}  // namespace bs::net::rooms
