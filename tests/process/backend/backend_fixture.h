/*
 * Gives the backend tests a server process, a database and HTTP clients that send the API key
 * headers. SetUp chooses the database from the test parameter, StartServer launches the process on
 * it, and the helpers then send their requests through one shared client. StartServer has to come
 * before any of these, because clients take their port from server_.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/process/backend/backend_process.h"
#include "tests/process/backend/http_test_client.h"

namespace bs::backend::test {

inline constexpr const char* kApiKey =
    "6b1f0c9e2d7a4b3c8e5f1a0d9c2b7e4f6a3d8c1b0e9f2a7d4c6b1e8f3a0d5c2b";
inline constexpr const char* kApiSecret =
    "f0e1d2c3b4a5968778695a4b3c2d1e0ff0e1d2c3b4a5968778695a4b3c2d1e0f";

// A name no other test (nor an earlier run on the same PostgreSQL database) uses.
inline std::string UniqueName(const std::string& prefix) {
  // One generator for the whole program and without a lock: call this from one thread at a time.
  // Twelve hex digits give 48 random bits.
  static std::mt19937_64 random{std::random_device{}()};
  static const char* kDigits = "0123456789abcdef";
  std::string name = prefix;
  for (int i = 0; i < 12; ++i) name.push_back(kDigits[random() % 16]);
  return name;
}

// Each test runs against SQLite and, when BROADSIDE_TEST_PG_URL names a server, PostgreSQL.
class BackendTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      const char* url = std::getenv("BROADSIDE_TEST_PG_URL");
      // A skip in SetUp also keeps the test body from running.
      if (url == nullptr || *url == '\0') GTEST_SKIP() << "BROADSIDE_TEST_PG_URL is not set";
      db_ = url;
    } else {
      dir_ = std::filesystem::path(::testing::TempDir()) / UniqueName("backend-");
      std::filesystem::create_directories(dir_);
      db_ = "sqlite:" + (dir_ / "backend.db").string();
    }
  }
  void TearDown() override {
    // Connections go first, then the process, and last the directory with the database it had
    // open.
    clients_.clear();
    server_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Reads db_ at each call, so a test may point it elsewhere before StartServer.
  std::vector<std::string> BaseFlags() const {
    return {"--db",
            db_,
            "--api-key",
            kApiKey,
            "--api-secret",
            kApiSecret,
            "--password-hash-limits",
            "minimum",
            "--threads",
            "4"};
  }
  void StartServer(std::vector<std::string> extra = {}) {
    std::vector<std::string> flags = BaseFlags();
    flags.insert(flags.end(), extra.begin(), extra.end());
    // The old clients are bound to the previous server's port.
    clients_.clear();
    server_ = std::make_unique<BackendProcess>(flags);
  }
  std::unique_ptr<HttpTestClient> NewClient() const {
    return std::make_unique<HttpTestClient>(server_->Port());
  }
  HttpTestClient& Client() {
    // Created on first use after each StartServer and then reused, so calls in a test share one
    // client. Threads need their own.
    if (clients_.empty()) clients_.push_back(NewClient());
    return *clients_.front();
  }

  static HttpTestClient::Headers Headers(const std::string& session = "") {
    HttpTestClient::Headers headers = {{"X-Api-Key", kApiKey}, {"X-Api-Secret", kApiSecret}};
    if (!session.empty()) headers.emplace_back("Authorization", "Bearer " + session);
    return headers;
  }
  HttpAnswer Call(const std::string& method, const std::string& target,
                  const nlohmann::json& body = nullptr, const std::string& session = "") {
    // A null body is sent as empty text, not as the word null.
    return Client().Send(method, target, body.is_null() ? "" : body.dump(), Headers(session));
  }

  // Makes an account and returns its session id.
  std::string CreateUser(const std::string& user, const std::string& password = "pw-1234567890") {
    HttpAnswer answer =
        Call("POST", "/v1/users",
             {{"user_name", user}, {"password", password}, {"email", user + "@players.example"}});
    // Does not stop the test; the caller then gets an empty session id.
    EXPECT_EQ(answer.status, 201) << answer.body;
    return answer.Json().value("session_id", "");
  }
  HttpAnswer SaveScore(const std::string& session, const std::string& board,
                       const std::string& user, long long value) {
    return Call("POST", "/v1/boards/" + board + "/scores", {{"user_name", user}, {"score", value}},
                session);
  }

  std::string db_;
  std::filesystem::path dir_;
  std::unique_ptr<BackendProcess> server_;
  std::vector<std::unique_ptr<HttpTestClient>> clients_;
};

}  // namespace bs::backend::test
