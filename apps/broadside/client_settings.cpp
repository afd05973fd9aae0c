#include "apps/broadside/client_settings.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "game/accounts/backend_settings.h"
#include "game/ships/ship_turn_log.h"
#include "platform/http/http_system.h"
#include "platform/websocket/room_server_settings.h"
#include "platform/websocket/websocket_room_client.h"

namespace bs {

void ApplyClientSettings(World& world, std::unique_ptr<HttpTransport> http) {
  const auto environment = [](std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  // The one networking service: online scenes connect to the configured room server when they
  // ask, offline scenes switch it to offline mode.
  AddRoomClient(world, RoomServerSettings(environment));
  // Web requests: the leaderboard client, the version check and the house adverts reach the
  // configured backend through them.
  world.Context<BackendSettings>().ApplyOverrides(environment);
  world.AddSystem<HttpSystem>(std::move(http));
  // Where every ship turns, for comparing peers (the soak benchmark reads these lines).
  ShipTurnLog::Of(world).on = environment("BROADSIDE_LOG_TURNS") == "1";
}

}  // namespace bs
