/*
 * Looks the NetworkService up afresh at each call; a World without one ignores the pause.
 */
#include "apps/broadside/network_pause.h"

#include "engine/core/world.h"
#include "net/network_service.h"

namespace bs {

void PauseNetwork(World& world, bool paused) {
  if (auto* network = world.FindSystem<net::NetworkService>()) network->ApplicationPaused(paused);
}

}  // namespace bs
