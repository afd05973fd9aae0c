#pragma once
// The operator's limits for one room service.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace bs::net::rooms {

struct RoomSettings {
  std::int32_t max_users = 1000;              // concurrent players after their hello
  std::size_t max_message_bytes = 16 * 1024;  // largest frame a client may send
  // Sustained messages per connection, and how many may come at once. The battle's busiest
  // burst is the master's: each joiner gets the map and its time, and for every AI ship its
  // stats, its state and its gun, then the master's own ship (27 calls with eight AI ships);
  // a room of ten filling in one second brings nine joiners, 243 calls on top of the master's
  // own traffic. A client over the rate hears the limit in an error and is closed: nothing is
  // dropped in silence.
  double messages_per_second = 60;
  double message_burst = 320;
  // Sustained bytes per connection, in bursts of as many seconds as the message burst holds
  // (at least one largest message). A battle's busiest sender, the master with its own ship and
  // eight AI ships, sends about 1 KiB a second and some 3 KiB when a player joins, so nine
  // joiners at once are some 27 KiB; ten senders at the sustained rate still fit a slow phone
  // link, so no one player can push the others out of the room as slow readers.
  double bytes_per_second = 16 * 1024;
  double ByteBurst() const {
    return std::max(static_cast<double>(max_message_bytes),
                    bytes_per_second * message_burst / messages_per_second);
  }
  double hello_timeout_s = 5;          // a connection must say hello within this
  double idle_timeout_s = 10;          // a connection silent this long is dropped
  double max_call_age_s = 5;           // oldest send time a call may claim
  std::int32_t max_room_players = 64;  // largest room; also the size of max_players = 0
  // A battle has at most one ship per captain (ten) and eight AI ships; the rest is room for
  // ships of players who left a room without clean-up and for AI ships being replaced.
  std::size_t max_objects_per_room = 64;
  // A player may take the master role for itself only from a master this silent: clients ping
  // every second, so a live master is never refused its room.
  double master_silence_s = 3;
};

}  // namespace bs::net::rooms
