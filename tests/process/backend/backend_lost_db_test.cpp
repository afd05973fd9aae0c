#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/process/backend/backend_fixture.h"
#include "tests/process/backend/throwaway_postgres.h"

namespace bs::backend::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

HttpTestClient::Headers Headers(const std::string& session = "") {
  HttpTestClient::Headers headers = {{"X-Api-Key", kApiKey}, {"X-Api-Secret", kApiSecret}};
  if (!session.empty()) headers.emplace_back("Authorization", "Bearer " + session);
  return headers;
}

HttpAnswer Save(HttpTestClient& client, const std::string& session, const std::string& user,
                long long value) {
  json body = {{"user_name", user}, {"score", value}};
  return client.Send("POST", "/v1/boards/W/scores", body.dump(), Headers(session));
}

HttpAnswer Rank(HttpTestClient& client, const std::string& user) {
  return client.Send("GET", "/v1/boards/W/ranks/" + user, "", Headers());
}

// The error code of an answer's body ("" when it has none).
std::string ErrorCode(const HttpAnswer& answer) {
  json body = json::parse(answer.body, nullptr, false);
  return body.is_object() && body.contains("error") ? body["error"].value("code", "") : "";
}

// Asks until the answer is as wanted, at most 10 s; that last answer.
template <typename Ask, typename Wanted>
HttpAnswer UntilAnswer(Wanted wanted, Ask ask) {
  Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
  HttpAnswer answer = ask();
  while (!wanted(answer) && Clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    answer = ask();
  }
  return answer;
}

template <typename Ask>
HttpAnswer Until(int status, Ask ask) {
  return UntilAnswer([status](const HttpAnswer& answer) { return answer.status == status; }, ask);
}

// The score a rank answer gives, or -1 when it is not a rank.
long long RankedScore(const HttpAnswer& answer) {
  json body = json::parse(answer.body, nullptr, false);
  if (answer.status != 200 || !body.is_object() || !body.contains("scores") ||
      body["scores"].empty()) {
    return -1;
  }
  return body["scores"][0].value("value", -1LL);
}

// Two backends on a PostgreSQL of the test's own that stops under them: each answers every
// request with an error and its reason in the body, stays up, and serves again by itself when
// the database is back, the boards caught up with what was saved through the other.
TEST(BackendLostDatabase, BackendsAnswerClearErrorsWhileTheDatabaseIsGoneAndRecoverWhenItReturns) {
  ThrowawayPostgres db;
  if (!db.ok()) GTEST_SKIP() << db.why();
  const std::vector<std::string> flags = {"--db",
                                          db.url(),
                                          "--api-key",
                                          kApiKey,
                                          "--api-secret",
                                          kApiSecret,
                                          "--password-hash-limits",
                                          "minimum",
                                          "--threads",
                                          "4"};
  auto first = std::make_unique<BackendProcess>(flags);
  auto second = std::make_unique<BackendProcess>(flags);
  HttpTestClient a(first->Port());
  HttpTestClient b(second->Port());
  const std::string user = UniqueName("gone-");
  json account = {
      {"user_name", user}, {"password", "pw-1234567890"}, {"email", user + "@x.example"}};
  HttpAnswer made = a.Send("POST", "/v1/users", account.dump(), Headers());
  ASSERT_EQ(made.status, 201) << made.body;
  const std::string session = made.Json().value("session_id", "");
  ASSERT_EQ(Save(a, session, user, 1).status, 200);
  ASSERT_EQ(Until(200, [&] { return Rank(b, user); }).status, 200);

  ASSERT_TRUE(db.Stop());
  struct Expected {
    const char* what;
    HttpAnswer answer;
    int status;
    const char* code;
  };
  json login = {{"user_name", user}, {"password", "pw-1234567890"}};
  const std::vector<Expected> while_gone = {
      {"a save", Save(a, session, user, 2), 500, "internal"},
      {"a login", b.Send("POST", "/v1/sessions", login.dump(), Headers()), 500, "internal"},
      {"a rank", Until(503, [&] { return Rank(b, user); }), 503, "catching_up"},
      {"the health check", a.Send("GET", "/healthz", "", {}), 503, "unavailable"},
  };
  for (const Expected& e : while_gone) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(e.answer.status, e.status) << e.answer.body;
    EXPECT_EQ(ErrorCode(e.answer), e.code) << e.answer.body;
  }
  EXPECT_EQ(kill(first->Pid(), 0), 0);
  EXPECT_EQ(kill(second->Pid(), 0), 0);

  ASSERT_TRUE(db.Start());
  HttpAnswer saved = Until(200, [&] { return Save(a, session, user, 3); });
  EXPECT_EQ(saved.status, 200) << saved.body;
  // The other backend hears of the save within its bound, not at once.
  HttpAnswer ranked = UntilAnswer([](const HttpAnswer& answer) { return RankedScore(answer) == 3; },
                                  [&] { return Rank(b, user); });
  EXPECT_EQ(RankedScore(ranked), 3) << ranked.status << " " << ranked.body;
  EXPECT_EQ(Until(200, [&] { return a.Send("GET", "/healthz", "", {}); }).status, 200);
  EXPECT_EQ(
      Until(200, [&] { return b.Send("POST", "/v1/sessions", login.dump(), Headers()); }).status,
      200);
}

}  // namespace
}  // namespace bs::backend::test
