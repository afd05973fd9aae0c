#include "platform/websocket/websocket_room_client.h"

#include <memory>
#include <string>

#include "platform/websocket/steady_client_clock.h"
#include "platform/websocket/websocket_transport.h"

namespace bs {

net::RoomClient& AddRoomClient(World& world, const WebSocketSettings& server,
                               const net::RoomClientSettings& client) {
  net::RoomClientSettings settings = client;
  // Another server of the same service is reached the same way, at its own address.
  settings.transport_to = [server](const std::string& address) {
    WebSocketSettings elsewhere = server;
    elsewhere.address = address;
    return std::make_unique<WebSocketTransport>(elsewhere);
  };
  return world.AddSystem<net::RoomClient>(std::make_unique<WebSocketTransport>(server),
                                          std::make_unique<SteadyClientClock>(), settings);
}

}  // namespace bs
