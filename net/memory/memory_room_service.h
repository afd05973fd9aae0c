#pragma once
// The room core of net/rooms driven in this process on a virtual clock, with in-memory
// transports whose links have their own latency, jitter and loss. Peer tests connect several
// Worlds' RoomClients to one of these and step the clock and the Worlds together.

#include <cstdint>
#include <memory>

#include "net/client_clock.h"
#include "net/memory/link_settings.h"
#include "net/rooms/room_core.h"
#include "net/rooms/room_settings.h"
#include "net/transport.h"

namespace bs::net {

class MemoryTransport;

class MemoryRoomService {
 public:
  explicit MemoryRoomService(const rooms::RoomSettings& settings = {}, std::uint64_t seed = 1);
  ~MemoryRoomService();
  MemoryRoomService(const MemoryRoomService&) = delete;
  MemoryRoomService& operator=(const MemoryRoomService&) = delete;

  // The server's clock: the network time every peer estimates.
  double Now() const;
  // Moves the virtual clock on, handing the core everything that reaches it meanwhile, in
  // time order, and applies the core's time-outs.
  void Advance(double seconds);

  // A transport to this service; each Open makes a new connection.
  std::unique_ptr<MemoryTransport> NewTransport(const LinkSettings& up = {},
                                                const LinkSettings& down = {});
  // A client clock that reads the virtual clock plus an offset (a device whose clock differs
  // from the server's). Lives as long as this service.
  const ClientClock& ClientClockWithOffset(double offset);

  rooms::RoomCore& core();

  struct Hub;

 private:
  std::shared_ptr<Hub> hub_;
};

// One client's end of an in-memory link.
class MemoryTransport : public Transport {
 public:
  explicit MemoryTransport(std::shared_ptr<MemoryRoomService::Hub> hub, const LinkSettings& up,
                           const LinkSettings& down);
  ~MemoryTransport() override;

  void Open() override;
  void Send(std::vector<std::uint8_t> frame) override;
  void Close() override;
  std::vector<TransportEvent> Poll() override;
  bool confidential() const override { return true; }

  // The network between this client and the server fails: both ends see the connection end.
  void Cut();
  void SetLinks(const LinkSettings& up, const LinkSettings& down);
  bool open() const;

  struct Link;

 private:
  std::shared_ptr<MemoryRoomService::Hub> hub_;
  std::shared_ptr<Link> link_;
};

}  // namespace bs::net
