#include "net/room_client.h"

#include <utility>

namespace bs::net {

RoomClient::RoomClient(std::unique_ptr<Transport> transport, const ClientClock& clock,
                       RoomClientSettings settings)
    : RoomClient(new RoomSession(std::move(transport), clock, settings)) {}

RoomClient::RoomClient(std::unique_ptr<Transport> transport, std::unique_ptr<ClientClock> clock,
                       RoomClientSettings settings)
    : RoomClient(new RoomSession(std::move(transport), std::move(clock), settings)) {}

// The service owns the session from here on; the client keeps its concrete type at hand.
RoomClient::RoomClient(RoomSession* session)
    : NetworkService(std::unique_ptr<NetworkSession>(session)), session_(*session) {}

}  // namespace bs::net
