#pragma once
// Puts the networking service of a real client into a World: a RoomClient over the platform's
// WebSocket link to the configured room server, on the platform's steady clock. The one place
// where the client's room session meets the platform's socket, so that net/ knows only its own
// Transport.

#include "engine/core/world.h"
#include "net/room_client.h"
#include "platform/websocket/websocket_settings.h"

namespace bs {

net::RoomClient& AddRoomClient(World& world, const WebSocketSettings& server,
                               const net::RoomClientSettings& client = {});

}  // namespace bs
