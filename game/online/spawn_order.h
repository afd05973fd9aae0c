#pragma once

#include <cstdint>
#include <vector>

#include "net/net_player.h"

namespace bs {

// The local player's place in the order in which a new match sets the players out: the actor
// ids of the room sorted ascending, 0 for the lowest; -1 when the local id is not among them.
int getMySpawnIndex(const std::vector<net::NetPlayer>& players, std::int32_t local_actor);

// The local player's 1-based position in the room's player list; 1 when it is not listed.
int PlayerPosition(const std::vector<net::NetPlayer>& players, std::int32_t local_actor);

}  // namespace bs
