#include "platform/websocket/websocket_room_client.h"

#include <memory>

#include "platform/websocket/browser_websocket_transport.h"
#include "platform/websocket/steady_client_clock.h"

namespace bs {

// The page's room session: the same RoomClient over the browser's own WebSocket.
net::RoomClient& AddRoomClient(World& world, const WebSocketSettings& server,
                               const net::RoomClientSettings& client) {
  return world.AddSystem<net::RoomClient>(std::make_unique<BrowserWebSocketTransport>(server),
                                          std::make_unique<SteadyClientClock>(), client);
}

}  // namespace bs
