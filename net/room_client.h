#pragma once
// The networking service of a client that has a room server: its online half is a
// RoomSession over the given transport, and offline mode stays at hand for offline scenes.

#include <memory>

#include "net/client_clock.h"
#include "net/clock_sync.h"
#include "net/network_service.h"
#include "net/room_session.h"
#include "net/transport.h"

namespace bs::net {

class RoomClient : public NetworkService {
 public:
  RoomClient(std::unique_ptr<Transport> transport, const ClientClock& clock,
             RoomClientSettings settings = {});
  // The same with a clock of its own.
  RoomClient(std::unique_ptr<Transport> transport, std::unique_ptr<ClientClock> clock,
             RoomClientSettings settings = {});

  Transport& transport() { return session_.transport(); }
  const ClockSync& clockSync() const { return session_.clockSync(); }

 private:
  explicit RoomClient(RoomSession* session);

  RoomSession& session_;
};

}  // namespace bs::net
