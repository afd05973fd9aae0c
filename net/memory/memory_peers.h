#pragma once
// Several client Worlds and one in-memory room service on one virtual clock: what peer tests
// build on. Each peer is a World with a RoomClient as its NetworkService; Step moves the
// service's clock and then steps every World by the same time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "net/memory/link_settings.h"
#include "net/memory/memory_room_service.h"
#include "net/room_client.h"

namespace bs::net {

class MemoryPeers {
 public:
  struct PeerOptions {
    LinkSettings up;            // client to server
    LinkSettings down;          // server to client
    double clock_offset_s = 0;  // how far the device's clock is off the server's
    RoomClientSettings client;
  };

  explicit MemoryPeers(const rooms::RoomSettings& settings = {}, std::uint64_t seed = 1);
  ~MemoryPeers();

  // A new World with a RoomClient; returns its index.
  std::size_t AddPeer(const PeerOptions& options);
  std::size_t AddPeer() { return AddPeer(PeerOptions{}); }
  // Ends a peer as a killed app would: its World goes away and its connection closes.
  void RemovePeer(std::size_t index);

  World& world(std::size_t index) { return *peers_.at(index).world; }
  RoomClient& network(std::size_t index) { return *peers_.at(index).client; }
  MemoryTransport& transport(std::size_t index) { return *peers_.at(index).transport; }
  bool alive(std::size_t index) const { return peers_.at(index).world != nullptr; }
  std::size_t size() const { return peers_.size(); }
  MemoryRoomService& service() { return service_; }

  // One frame of dt on the service and on every live World.
  void Step(float dt = World::kDefaultFrameTime);
  void StepSeconds(double seconds, float dt = World::kDefaultFrameTime);
  // Steps until done() holds or max_seconds have passed; returns done().
  bool StepUntil(const std::function<bool()>& done, double max_seconds,
                 float dt = World::kDefaultFrameTime);

 private:
  struct Peer {
    std::unique_ptr<World> world;
    RoomClient* client = nullptr;
    MemoryTransport* transport = nullptr;
  };

  MemoryRoomService service_;
  std::uint64_t seed_;
  std::vector<Peer> peers_;
};

}  // namespace bs::net
