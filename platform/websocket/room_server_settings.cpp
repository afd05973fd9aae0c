/*
 * Builds the connection settings from three named lookups, treating an empty value as not given;
 * the timeout and frame limit keep their defaults.
 */
#include "platform/websocket/room_server_settings.h"

namespace bs {

WebSocketSettings RoomServerSettings(const SettingLookup& lookup) {
  const auto given = [&lookup](std::string_view name) {
    std::optional<std::string> value = lookup(name);
    return value && !value->empty() ? value : std::nullopt;
  };
  WebSocketSettings settings;
  settings.address = given("BROADSIDE_ROOMS_URL").value_or(std::string(kDefaultRoomsUrl));
  settings.ca_file = given("BROADSIDE_ROOMS_CA").value_or("");
  // Only the exact text "1" allows it; "true" or "yes" leaves it off.
  settings.allow_plain_remote = given("BROADSIDE_ROOMS_ALLOW_PLAIN") == "1";
  return settings;
}

}  // namespace bs
