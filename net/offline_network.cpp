/*
 * Switches to offline mode on attach; the online connect path logs an error, records the failure
 * as unreachable, queues the matching callback and returns false.
 */
#include "net/offline_network.h"

#include "engine/core/world.h"

namespace bs::net {

void OfflineNetwork::OnAttach() {
  SetOfflineMode(true);
}

bool OfflineNetwork::OnlineConnect() {
  world().log().Error("network: this World has no server to connect to");
  SetFailure(ConnectFailure::kUnreachable);
  Raise([](NetworkCallbacks& c) { c.OnFailedToConnect(ConnectFailure::kUnreachable); });
  return false;
}

double OfflineNetwork::OnlineTime() const {
  return world().time().unscaledTimeAsDouble();
}

}  // namespace bs::net
