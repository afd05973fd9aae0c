/*
 * Hands out the World's event sink and turns each report into one backend call whose outcome goes
 * to the log. Of and Set share a holder in the World's context, so a sink set before the first Of
 * keeps the backend one from being built.
 */
#include "game/accounts/usage_events.h"

#include "engine/core/world.h"
#include "game/accounts/backend_client.h"
#include "game/accounts/backend_settings.h"
#include "game/core/game_data.h"
#include "platform/http/http_system.h"

namespace bs {
namespace {

// The World's sink, kept across scene loads.
struct UsageSink {
  std::unique_ptr<UsageEvents> sink;
};

}  // namespace

class BackendUsageEvents::Client {
 public:
  explicit Client(World& world)
      : backend(world.FindSystem<HttpSystem>(), world.Context<BackendSettings>()) {}
  BackendClient backend;
};

UsageEvents& UsageEvents::Of(World& world) {
  UsageSink& holder = world.Context<UsageSink>();
  if (!holder.sink) holder.sink = std::make_unique<BackendUsageEvents>(world);
  return *holder.sink;
}

// The previous sink is destroyed here, so references taken from Of earlier end with it. After a
// null sink the next Of builds the backend one again.
void UsageEvents::Set(World& world, std::unique_ptr<UsageEvents> sink) {
  world.Context<UsageSink>().sink = std::move(sink);
}

BackendUsageEvents::BackendUsageEvents(World& world)
    : world_(world), client_(std::make_unique<Client>(world)) {}

BackendUsageEvents::~BackendUsageEvents() = default;

void BackendUsageEvents::Report(std::string_view name, const Parameters& parameters) {
  const std::optional<std::string>& session = GameData::Of(world_).SESIONID;
  // The callbacks carry their own copy, because a string_view does not keep its text alive.
  const std::string event(name);
  Log* log = &world_.log();
  client_->backend.ReportEvent(
      session ? *session : std::string(), name, parameters,
      [log, event] { log->Info("usage event \"" + event + "\" reported"); },
      [log, event](const BackendError& error) {
        log->Info("usage event \"" + event + "\" not reported: " + error.Describe());
      });
}

}  // namespace bs
