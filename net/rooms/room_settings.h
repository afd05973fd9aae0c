#pragma once
// The operator's limits for one room service.

#include <cstddef>
#include <cstdint>

namespace bs::net::rooms {

struct RoomSettings {
  std::int32_t max_users = 1000;              // concurrent players after their hello
  std::size_t max_message_bytes = 16 * 1024;  // largest frame a client may send
  double messages_per_second = 60;            // sustained rate per connection; bursts of one second
  double hello_timeout_s = 5;                 // a connection must say hello within this
  double idle_timeout_s = 10;                 // a connection silent this long is dropped
  double max_call_age_s = 5;                  // oldest send time a call may claim
  std::int32_t max_room_players = 64;         // largest room; also the size of max_players = 0
  std::size_t max_objects_per_room = 4096;
};

}  // namespace bs::net::rooms
