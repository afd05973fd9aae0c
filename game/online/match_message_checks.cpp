#include "game/online/match_message_checks.h"

#include <string>

#include "engine/log/log.h"
#include "net/network_service.h"

namespace bs {
namespace {

constexpr int kDaySeconds = 24 * 60 * 60;

}  // namespace

bool SentByMaster(const net::NetworkService& network, const net::MessageInfo& info,
                  std::string_view method, Log& log) {
  const std::optional<net::NetPlayer> master = network.masterClient();
  if (master.has_value() && master->actor_id == info.sender.actor_id) return true;
  log.Warn("battle: \"" + std::string(method) + "\" from player " +
           std::to_string(info.sender.actor_id) + ", who is not the room's master; ignored");
  return false;
}

bool SaneMatchSeconds(int seconds, std::string_view method, Log& log) {
  if (seconds >= 0 && seconds <= kDaySeconds) return true;
  log.Warn("battle: \"" + std::string(method) + "\" with " + std::to_string(seconds) +
           " s, not a time of a match; ignored");
  return false;
}

bool SaneMapIndex(int index, int map_count, std::string_view method, Log& log) {
  if (index >= 0 && index < map_count) return true;
  log.Warn("battle: \"" + std::string(method) + "\" with map " + std::to_string(index) + " of " +
           std::to_string(map_count) + "; ignored");
  return false;
}

}  // namespace bs
