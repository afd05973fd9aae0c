#pragma once
// What a handler learns about a remote call besides its arguments: who sent it and when, in
// network time. Handlers use the send time to fast-forward over the transit time.

#include <cstdint>

#include "net/net_player.h"

namespace bs::net {

struct MessageInfo {
  NetPlayer sender;
  double timestamp = 0;  // the sender's network time when it sent the call, in seconds
  std::int32_t view_id = 0;
};

}  // namespace bs::net
