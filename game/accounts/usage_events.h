#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bs {

class World;

// The game's usage statistics: custom events with a name and named text parameters ("1. Ship"
// with the ship bought, "TutorialOver"). Where they go is the sink's business; the game only
// reports them and never waits for an answer.
class UsageEvents {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~UsageEvents() = default;
  virtual void Report(std::string_view name, const Parameters& parameters) = 0;

  // The World's sink: the backend's event endpoint unless another one was set.
  static UsageEvents& Of(World& world);
  static void Set(World& world, std::unique_ptr<UsageEvents> sink);
};

// Sends each event to the backend, tied to the player's account while a session is known. A
// failed report is only logged: statistics never trouble the player.
class BackendUsageEvents final : public UsageEvents {
 public:
  explicit BackendUsageEvents(World& world);
  ~BackendUsageEvents() override;
  void Report(std::string_view name, const Parameters& parameters) override;

 private:
  class Client;
  World& world_;
  std::unique_ptr<Client> client_;
};

}  // namespace bs
