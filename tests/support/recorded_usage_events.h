#pragma once
// A usage-event sink that keeps what the game reported, for tests that check the events.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "game/accounts/usage_events.h"

namespace bs::testsupport {

struct ReportedEvent {
  std::string name;
  UsageEvents::Parameters parameters;
};

class RecordedUsageEvents final : public UsageEvents {
 public:
  explicit RecordedUsageEvents(std::vector<ReportedEvent>& events) : events_(events) {}
  void Report(std::string_view name, const Parameters& parameters) override {
    events_.push_back({std::string(name), parameters});
  }

  // Puts a recorder on the World; the events land in the returned list's owner.
  static void Install(World& world, std::vector<ReportedEvent>& events) {
    UsageEvents::Set(world, std::make_unique<RecordedUsageEvents>(events));
  }

 private:
  std::vector<ReportedEvent>& events_;
};

}  // namespace bs::testsupport
