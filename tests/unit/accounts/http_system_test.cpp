/*
 * Checks how HttpSystem delivers answers, with a FakeHttpTransport in place of a network. The
 * Fixture hands the transport to the system in a World and notes each outcome as a line of text.
 * Sending alone delivers nothing: a test scripts its answers, sends, and then steps the World
 * before it looks at the events.
 */
#include "platform/http/http_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/http/fake_http_transport.h"

namespace bs {
namespace {

struct Fixture {
  World world;
  FakeHttpTransport* fake = nullptr;
  HttpSystem* http = nullptr;
  std::vector<std::string> events;

  Fixture() {
    auto transport = std::make_unique<FakeHttpTransport>();
    // Taken before the move, because the system owns the transport afterwards; the pointer is for
    // scripting and counting only.
    fake = transport.get();
    http = &world.AddSystem<HttpSystem>(std::move(transport));
  }

  void Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    http->Send(
        request,
        [this](const HttpResponse& response) {
          // A 200 answer with the body "2.0" is noted as "200 2.0".
          events.push_back(std::to_string(response.status) + " " + response.body);
        },
        [this](const HttpError& error) { events.push_back("failed: " + error.message); });
  }
};

TEST(HttpSystem, AnswersArriveBetweenFramesOnceTheirDelayHasPassed) {
  Fixture f;
  f.fake->Script("GET", "/version.txt", FakeHttpAnswer::Text(200, "2.0", 0.5));
  f.Get("http://backend/version.txt");
  EXPECT_TRUE(f.events.empty()) << "never during the call";
  f.world.StepSeconds(0.4f, 0.1f);
  EXPECT_TRUE(f.events.empty());
  // The first step reached 0.4 s, short of the 0.5 s delay; this one brings the clock to about 0.6
  // s.
  f.world.StepSeconds(0.2f, 0.1f);
  ASSERT_EQ(f.events, std::vector<std::string>{"200 2.0"});
  EXPECT_EQ(f.http->pending(), 0u);
}

TEST(HttpSystem, AnUnscriptedRequestFailsAsWithoutNetwork) {
  Fixture f;
  f.Get("http://backend/missing");
  f.world.Step(0.016f);
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.events[0].rfind("failed: ", 0), 0u);
}

TEST(HttpSystem, ScriptedRulesMatchByMethodAndPathAndCanRunOut) {
  Fixture f;
  f.fake->Script("GET", "/v1/boards/*", FakeHttpAnswer::Text(200, "any board"));
  // Overlaps the wildcard rule above and may be used once. The first request takes it, and the
  // second, with the same path, falls back to the wildcard.
  f.fake->Script("GET", "/v1/boards/W2026/top", FakeHttpAnswer::Text(503, "busy"), 1);
  f.Get("http://backend/v1/boards/W2026/top?n=10");
  f.Get("http://backend/v1/boards/W2026/top?n=10");
  f.Get("http://backend/v1/boards/WMARCH/top?n=10");
  f.world.Step(0.016f);
  EXPECT_EQ(f.events, (std::vector<std::string>{"503 busy", "200 any board", "200 any board"}));
  // The path given is a beginning, not the whole: both requests for W2026/top count, while the
  // WMARCH one does not.
  EXPECT_EQ(f.fake->CountRequests("GET", "/v1/boards/W2026"), 2);
}

TEST(HttpSystem, AnswersComeInTheOrderOfTheirDueTimes) {
  Fixture f;
  f.fake->Script("GET", "/slow", FakeHttpAnswer::Text(200, "slow", 0.25));
  f.fake->Script("GET", "/fast", FakeHttpAnswer::Text(200, "fast", 0.1));
  f.Get("http://backend/slow");
  f.Get("http://backend/fast");
  f.world.Step(0.3f);  // both are due at the start of the same frame
  EXPECT_EQ(f.events, (std::vector<std::string>{"200 fast", "200 slow"}));
}

TEST(HttpSystem, ScriptedAnswersLongerThanTheLimitFailToo) {
  Fixture f;
  f.fake->Script("GET", "/big", FakeHttpAnswer::Text(200, std::string(100, 'x')));
  HttpRequest request;
  request.url = "http://backend/big";
  // The scripted body has 100 bytes against a limit of 10, so the error callback must run instead
  // of the answer's.
  request.max_answer_bytes = 10;
  std::string seen;
  f.http->Send(
      request, [&](const HttpResponse&) { seen = "answer"; },
      [&](const HttpError& error) { seen = std::string(ToString(error.kind)); });
  f.world.Step(0.016f);
  EXPECT_EQ(seen, "answer too large");
}

}  // namespace
}  // namespace bs
