#pragma once
// How a new room is made. It has no name: the service chooses one.

#include <cstdint>

namespace bs::net {

struct RoomOptions {
  std::int32_t max_players = 0;   // 0: the service's largest room
  bool visible = true;            // invisible rooms are never found by a random join
  bool clean_up_on_leave = true;  // a leaving player's networked objects are removed
};

}  // namespace bs::net
