#pragma once
// Which room server the game client reaches and how it trusts it, from the client's settings:
// "BROADSIDE_ROOMS_URL" (ws:// or wss://; a loopback server by default), "BROADSIDE_ROOMS_CA"
// (extra PEM certificate authorities for a private wss:// server, besides the system's) and
// "BROADSIDE_ROOMS_ALLOW_PLAIN" ("1": plain ws:// beyond loopback, for a trusted network).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/websocket/websocket_settings.h"

namespace bs {

// The address used when "BROADSIDE_ROOMS_URL" is not set: a room server on this machine.
inline constexpr std::string_view kDefaultRoomsUrl = "ws://127.0.0.1:8470/";

using SettingLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Settings that the lookup does not give, or gives empty, keep their defaults. The address is
// not checked here: a bad one fails when a scene connects, as an unreachable server does.
WebSocketSettings RoomServerSettings(const SettingLookup& lookup);

}  // namespace bs
