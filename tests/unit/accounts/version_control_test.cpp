/*
 * Plays scripted answers for a version file to a component in a small world and checks two
 * outcomes: whether the internet counts as reachable, and whether the log holds the update prompt.
 * The first test builds a fresh world for each case, adds the HTTP system before the component,
 * and steps simulated time past the delay of the answer. The second test runs the check again by
 * hand once the script is used up. The last one needs no world: it feeds overrides to the settings
 * through a lookup function.
 */
#include "game/accounts/version_control.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/accounts/backend_settings.h"
#include "platform/http/fake_http_transport.h"
#include "platform/http/http_system.h"

namespace bs {
namespace {

struct VersionCase {
  const char* name;
  std::optional<FakeHttpAnswer> answer;  // none: no network
  bool internet_ok;
  bool prompt;
};

TEST(VersionControl, AnswerDecidesInternetAndUpdatePrompt) {
  // The texts are compared exactly, so "2.0" with a line break after it already counts as another
  // version and prompts. An empty body counts as no internet even with status 200.
  const VersionCase cases[] = {
      {"same version", FakeHttpAnswer::Text(200, "2.0"), true, false},
      {"newer version", FakeHttpAnswer::Text(200, "2.1"), true, true},
      {"line break after the version", FakeHttpAnswer::Text(200, "2.0\n"), true, true},
      {"empty file", FakeHttpAnswer::Text(200, ""), false, false},
      {"error page", FakeHttpAnswer::Text(404, "not found"), false, false},
      {"no network", std::nullopt, false, false},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    auto transport = std::make_unique<FakeHttpTransport>();
    if (c.answer) {
      FakeHttpAnswer answer = *c.answer;
      // The answer falls between the two steps: nothing is known after 0.1 s, and all is settled
      // after 1.1 s.
      answer.delay_seconds = 0.3;
      transport->Script("GET", "/version.txt", answer);
    }
    // Taken before the move, which leaves the pointer empty; the transport then lives as long as
    // the world's HTTP system.
    FakeHttpTransport& fake = *transport;
    world.AddSystem<HttpSystem>(std::move(transport));
    world.Context<BackendSettings>().version_url = "https://updates.example/version.txt";
    world.CreateObject("MainMenu")->AddComponent<VersionControl>();
    world.StepSeconds(0.1f, 0.05f);
    EXPECT_FALSE(VersionControl::IS_INTERNET_OK(world)) << "nothing before the answer";
    world.StepSeconds(1.0f, 0.05f);
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].url, "https://updates.example/version.txt");
    EXPECT_EQ(VersionControl::IS_INTERNET_OK(world), c.internet_ok);
    EXPECT_EQ(world.log().Contains("CallUpdateYourGame"), c.prompt);
  }
}

TEST(VersionControl, InternetStaysKnownAfterALaterFailedCheck) {
  World world;
  auto transport = std::make_unique<FakeHttpTransport>();
  // The final 1 lets this answer serve one request, so the second check finds none and fails.
  transport->Script("GET", "/version.txt", FakeHttpAnswer::Text(200, "2.0"), 1);
  world.AddSystem<HttpSystem>(std::move(transport));
  auto* check = world.CreateObject("MainMenu")->AddComponent<VersionControl>();
  check->url = "http://127.0.0.1:1/version.txt";
  world.StepFrames(5);
  ASSERT_TRUE(VersionControl::IS_INTERNET_OK(world));
  check->CheckInternetAndVersion();
  world.StepFrames(5);
  EXPECT_TRUE(VersionControl::IS_INTERNET_OK(world));
}

TEST(BackendSettingsTest, OverridesReplaceTheBuildConstantsAndMoveTheVersionFile) {
  BackendSettings settings;
  settings.ApplyOverrides([](std::string_view name) -> std::optional<std::string> {
    if (name == "BROADSIDE_BACKEND_URL") return "https://backend.example";
    if (name == "BROADSIDE_API_KEY") return "";
    return std::nullopt;
  });
  EXPECT_EQ(settings.base_url, "https://backend.example");
  EXPECT_EQ(settings.version_url, "https://backend.example/version.txt");
  EXPECT_EQ(settings.api_key, BackendSettings().api_key) << "an empty override changes nothing";
  EXPECT_EQ(settings.api_key.size(), 64u);
  EXPECT_EQ(settings.api_secret.size(), 64u);
}

}  // namespace
}  // namespace bs
