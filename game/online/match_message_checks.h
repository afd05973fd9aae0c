#pragma once

#include <string_view>

#include "net/message_info.h"

namespace bs {

class Log;

namespace net {
class NetworkService;
}  // namespace net

// What a peer checks before it takes a message that only the room's master may send (the end
// of a match, the next match, a joiner's map and time): the server's stamp of the sender names
// the master as this peer knows it. A message that fails is logged and dropped.
bool SentByMaster(const net::NetworkService& network, const net::MessageInfo& info,
                  std::string_view method, Log& log);

// Seconds of a match or a pause as a message carries them: from 0 to a day.
bool SaneMatchSeconds(int seconds, std::string_view method, Log& log);

// A map index of the rotation: one of the map list's.
bool SaneMapIndex(int index, int map_count, std::string_view method, Log& log);

}  // namespace bs
