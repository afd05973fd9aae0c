#pragma once
// A player in the current room as the game sees it: the actor id the service gave it and its
// name. The local player is in every player list too.

#include <cstdint>
#include <string>

namespace bs::net {

struct NetPlayer {
  std::int32_t actor_id = 0;
  std::string name;
  bool isLocal = false;

  std::int32_t ID() const { return actor_id; }
  friend bool operator==(const NetPlayer& a, const NetPlayer& b) {
    return a.actor_id == b.actor_id;
  }
};

}  // namespace bs::net
