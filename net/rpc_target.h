#pragma once
// The groups a remote call can go to (a single player is addressed with a NetPlayer instead).

#include <cstdint>

namespace bs::net {

enum class RpcTarget : std::uint8_t {
  // Every peer: the sender runs the call at once, the others when it arrives.
  kAll,
  // Every peer including the sender, each when the server echoes the call, so that all peers
  // run it in the same order relative to the rest of the server's traffic.
  kAllViaServer,
  // Every peer but the sender.
  kOthers,
};

}  // namespace bs::net
