/*
 * Runs one in-memory service and a set of client Worlds in lockstep, and leaves a removed peer's
 * slot in place so that the other indices stay valid.
 */
#include "net/memory/memory_peers.h"

#include <cmath>

namespace bs::net {

MemoryPeers::MemoryPeers(const rooms::RoomSettings& settings, std::uint64_t seed)
    : service_(settings, seed), seed_(seed) {}

MemoryPeers::~MemoryPeers() {
  // Worlds first: their clients close their links while the service still stands.
  peers_.clear();
}

std::size_t MemoryPeers::AddPeer(const PeerOptions& options) {
  Peer peer;
  // Each World gets its own seed: with seed_ 1 the first two get 1001 and 1002.
  peer.world = std::make_unique<World>(seed_ * 1000 + peers_.size() + 1);
  auto transport = service_.NewTransport(options.up, options.down);
  peer.transport = transport.get();
  peer.client = &peer.world->AddSystem<RoomClient>(
      std::move(transport), service_.ClientClockWithOffset(options.clock_offset_s), options.client);
  peers_.push_back(std::move(peer));
  return peers_.size() - 1;
}

void MemoryPeers::RemovePeer(std::size_t index) {
  Peer& peer = peers_.at(index);
  peer.world.reset();
  peer.client = nullptr;
  peer.transport = nullptr;
}

void MemoryPeers::Step(float dt) {
  // The service moves first, so frames due by the new time are waiting when the Worlds step.
  service_.Advance(dt);
  for (Peer& peer : peers_) {
    if (peer.world) peer.world->Step(dt);
  }
}

void MemoryPeers::StepSeconds(double seconds, float dt) {
  auto frames = static_cast<long>(std::lround(seconds / dt));
  for (long i = 0; i < frames; ++i) Step(dt);
}

bool MemoryPeers::StepUntil(const std::function<bool()>& done, double max_seconds, float dt) {
  // done() is tested before the time limit, so a condition met by the last step still counts.
  double waited = 0;
  while (!done()) {
    if (waited >= max_seconds) return false;
    Step(dt);
    waited += dt;
  }
  return true;
}

}  // namespace bs::net
