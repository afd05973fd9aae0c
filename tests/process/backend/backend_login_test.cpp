#include <atomic>
#include <latch>
#include <thread>

#include "tests/process/backend/backend_fixture.h"

namespace bs::backend::test {
namespace {

using nlohmann::json;

TEST_P(BackendTest, GuessesSentAtOnceGetNoMoreChecksThanTheLimit) {
  // Real password hashing keeps each check long enough for the guesses to overlap.
  StartServer({"--password-hash-limits", "interactive", "--login-window", "1h"});
  std::string user = UniqueName("g-");
  CreateUser(user, "right-password");
  constexpr int kGuesses = 64;
  std::vector<std::unique_ptr<HttpTestClient>> guessers;
  for (int i = 0; i < kGuesses; ++i) guessers.push_back(NewClient());
  std::latch start(kGuesses);
  std::atomic<int> checked{0};
  std::atomic<int> held_back{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kGuesses; ++i) {
    threads.emplace_back([&, i] {
      json guess = {{"user_name", user}, {"password", "guess-" + std::to_string(i)}};
      start.arrive_and_wait();
      HttpAnswer answer = guessers[i]->Send("POST", "/v1/sessions", guess.dump(), Headers());
      if (answer.ErrorCode() == "bad_credentials") ++checked;
      if (answer.ErrorCode() == "too_many_attempts") ++held_back;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(checked, 5);
  EXPECT_EQ(held_back, kGuesses - 5);
  HttpAnswer right =
      Call("POST", "/v1/sessions", {{"user_name", user}, {"password", "right-password"}});
  EXPECT_EQ(right.ErrorCode(), "too_many_attempts");
}

TEST_P(BackendTest, ForwardedClientAddressCountsOnlyFromTheTrustedProxy) {
  for (bool trusted : {false, true}) {
    SCOPED_TRACE(trusted ? "behind the trusted proxy" : "no trusted proxy");
    std::vector<std::string> flags = {"--login-failures-per-address", "2", "--login-window", "1h"};
    if (trusted) flags.insert(flags.end(), {"--trusted-proxy", "127.0.0.1"});
    StartServer(flags);
    std::string user = UniqueName("x-");
    CreateUser(user, "right-password");
    auto login = [&](const std::string& forwarded, const std::string& password) {
      HttpTestClient::Headers headers = Headers();
      headers.emplace_back("X-Forwarded-For", forwarded);
      json body = {{"user_name", user}, {"password", password}};
      return Client().Send("POST", "/v1/sessions", body.dump(), headers).status;
    };
    // Two wrong guesses from one player fill that address's count.
    EXPECT_EQ(login("203.0.113.7", "wrong-1"), 401);
    EXPECT_EQ(login("203.0.113.7", "wrong-2"), 401);
    // Naming another client before the proxy's own entry does not get the guesser out.
    EXPECT_EQ(login("198.51.100.9, 203.0.113.7", "right-password"), 429);
    // Another player behind the same proxy logs in only when the proxy is trusted.
    EXPECT_EQ(login("198.51.100.9", "right-password"), trusted ? 200 : 429);
  }
}

}  // namespace
}  // namespace bs::backend::test
