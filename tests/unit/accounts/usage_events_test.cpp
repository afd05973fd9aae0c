// Usage events reach the backend's event endpoint with their parameters, tied to the player's
// account while a session is known; a refused report is only logged.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/world.h"
#include "game/accounts/backend_settings.h"
#include "game/accounts/usage_events.h"
#include "game/core/game_data.h"
#include "platform/http/fake_http_transport.h"
#include "platform/http/http_system.h"

namespace bs {
namespace {

struct EventWorld {
  World world;
  FakeHttpTransport* http = nullptr;

  EventWorld() {
    auto transport = std::make_unique<FakeHttpTransport>();
    // Kept for the tests before HttpSystem takes ownership of the transport.
    http = transport.get();
    world.AddSystem<HttpSystem>(std::move(transport));
    http->Script("POST", "/v1/events", FakeHttpAnswer::Text(202, R"({"accepted": true})"));
  }

  // Needs at least one request sent, because back() on an empty list is undefined.
  const HttpRequest& Sent() { return http->requests().back(); }
  // Gives an empty string when the header is absent, which is how a test sees that no
  // Authorization was sent. The name must match exactly, including case.
  std::string Header(const std::string& name) {
    for (const auto& [key, value] : Sent().headers) {
      if (key == name) return value;
    }
    return {};
  }
};

TEST(UsageEvents, AnEventGoesToTheBackendWithItsParametersAndTheApiKeys) {
  EventWorld events;
  UsageEvents::Of(events.world).Report("1. Ship", {{"ShipsName", "nina"}});
  // The request is already visible without a frame step, so Report starts it at once. The answer
  // is handled in the Step further down, and the log can be checked only after that.
  ASSERT_EQ(events.http->CountRequests("POST", "/v1/events"), 1);
  const nlohmann::json body = nlohmann::json::parse(events.Sent().body);
  EXPECT_EQ(body, (nlohmann::json{{"name", "1. Ship"}, {"parameters", {{"ShipsName", "nina"}}}}));
  EXPECT_EQ(events.Header("X-Api-Key"), events.world.Context<BackendSettings>().api_key);
  EXPECT_EQ(events.Header("Authorization"), "") << "no session yet";
  events.world.Step(World::kDefaultFrameTime);
  EXPECT_TRUE(events.world.log().Contains("usage event \"1. Ship\" reported"));
}

TEST(UsageEvents, AKnownSessionTiesTheEventToTheAccountAndARefusalIsOnlyLogged) {
  EventWorld events;
  GameData::Of(events.world).SESIONID = "s-42";
  // This later script takes the place of the 202 answer set in the constructor, so it has to come
  // before Report.
  events.http->Script("POST", "/v1/events",
                      FakeHttpAnswer::Text(400, R"({"error": {"code": "invalid_field",
                                                   "message": "name"}})"));
  UsageEvents::Of(events.world).Report("TutorialOver", {});
  // With no parameters the body leaves out the "parameters" field altogether instead of sending an
  // empty object.
  EXPECT_EQ(nlohmann::json::parse(events.Sent().body), (nlohmann::json{{"name", "TutorialOver"}}));
  EXPECT_EQ(events.Header("Authorization"), "Bearer s-42");
  events.world.Step(World::kDefaultFrameTime);
  EXPECT_TRUE(events.world.log().Contains("usage event \"TutorialOver\" not reported: 400"));
}

}  // namespace
}  // namespace bs
