/*
 * Adds a RoomClient to a world, linked to the given server by WebSocket and owning its clock, so
 * the caller has none to keep alive.
 */
#include "net/room_connection.h"

#include <memory>

#include "platform/websocket/steady_client_clock.h"
#include "platform/websocket/websocket_transport.h"

namespace bs::net {

RoomClient& AddRoomClient(World& world, const WebSocketSettings& server,
                          const RoomClientSettings& client) {
  return world.AddSystem<RoomClient>(std::make_unique<WebSocketTransport>(server),
                                     std::make_unique<SteadyClientClock>(), client);
}

}  // namespace bs::net
