#include "game/online/spawn_order.h"

#include <algorithm>

namespace bs {

int getMySpawnIndex(const std::vector<net::NetPlayer>& players, std::int32_t local_actor) {
  std::vector<std::int32_t> ids;
  ids.reserve(players.size());
  for (const net::NetPlayer& player : players) ids.push_back(player.actor_id);
  std::sort(ids.begin(), ids.end());
  const auto it = std::find(ids.begin(), ids.end(), local_actor);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

int PlayerPosition(const std::vector<net::NetPlayer>& players, std::int32_t local_actor) {
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (players[i].actor_id == local_actor) return static_cast<int>(i) + 1;
  }
  return 1;
}

}  // namespace bs
