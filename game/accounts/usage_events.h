#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace bs {

class BackendClient;
class World;

// The usage-statistics service, one per World (world.Context<UsageEvents>()): custom events with
// a name and named text parameters, sent to the backend, with the player's session when there
// is one. Nothing waits for them; a refused event is one log line.
class UsageEvents {
 public:
  explicit UsageEvents(World& world);
  ~UsageEvents();

  void CustomEvent(std::string_view name, const std::map<std::string, std::string>& parameters);

 private:
  BackendClient& Backend();

  World& world_;
  std::unique_ptr<BackendClient> backend_;
};

}  // namespace bs
