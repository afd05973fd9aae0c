/*
 * Adds a RoomClient to the World, giving it ownership of a new WebSocketTransport and a new steady
 * clock, whose time starts at this call.
 */
#include "platform/websocket/websocket_room_client.h"

#include <memory>

#include "platform/websocket/steady_client_clock.h"
#include "platform/websocket/websocket_transport.h"

namespace bs {

net::RoomClient& AddRoomClient(World& world, const WebSocketSettings& server,
                               const net::RoomClientSettings& client) {
  return world.AddSystem<net::RoomClient>(std::make_unique<WebSocketTransport>(server),
                                          std::make_unique<SteadyClientClock>(), client);
}

}  // namespace bs
