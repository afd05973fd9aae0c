#include "game/accounts/usage_events.h"

#include "engine/core/world.h"
#include "game/accounts/backend_client.h"
#include "game/core/game_data.h"
#include "platform/http/http_system.h"

namespace bs {

UsageEvents::UsageEvents(World& world) : world_(world) {}

UsageEvents::~UsageEvents() = default;

BackendClient& UsageEvents::Backend() {
  if (!backend_) {
    backend_ = std::make_unique<BackendClient>(world_.FindSystem<HttpSystem>(),
                                               world_.Context<BackendSettings>());
  }
  return *backend_;
}

void UsageEvents::CustomEvent(std::string_view name,
                              const std::map<std::string, std::string>& parameters) {
  const std::string session = GameData::Of(world_).SESIONID.value_or("");
  const std::string event(name);
  Backend().ReportEvent(session, name, parameters, nullptr, [this, event](const BackendError& e) {
    world_.log().Info("usage event \"" + event + "\" not sent: " + e.Describe());
  });
}

}  // namespace bs
