#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/fake_http_transport.h"

namespace bs::testing_support {

// The backend's JSON API in memory, behind a FakeHttpTransport: users, sessions, documents and
// ranked boards, enough to run the leaderboard client against. Scripted rules of the transport
// still win over it, so a test can make one route fail.
class FakeBackend {
 public:
  struct Score {
    std::string id;
    std::string user_name;
    std::int64_t value = 0;
    std::uint64_t changed = 0;  // order of the last change of value, for ties
  };
  struct Document {
    std::string id;
    std::string owner;
    std::string text;
  };

  std::string api_key;
  std::string api_secret;
  std::string version_text = "2.0";
  double delay_seconds = 0.0;  // of every answer, on the World's clock

  void AttachTo(FakeHttpTransport& transport);
  std::optional<FakeHttpAnswer> Answer(const HttpRequest& request);

  // Another player with a display name and a score on a board.
  void AddPlayer(const std::string& board, const std::string& user_name,
                 const std::string& display_name, std::int64_t value);
  std::optional<std::int64_t> ScoreOf(const std::string& board, const std::string& user_name) const;
  bool HasUser(const std::string& user_name) const { return users_.count(user_name) != 0; }
  std::size_t UserCount() const { return users_.size(); }
  std::string PasswordOf(const std::string& user_name) const;
  std::vector<Document> DocumentsOf(const std::string& user_name) const;
  // Forgets every session, as a server restart past their expiry would.
  void ExpireSessions() { sessions_.clear(); }

 private:
  struct User {
    std::string password;
    std::string email;
  };

  FakeHttpAnswer Json(int status, const nlohmann::json& body) const;
  FakeHttpAnswer Error(int status, const std::string& code) const;
  std::optional<std::string> SessionUser(const HttpRequest& request) const;
  nlohmann::json ScoreJson(const std::string& board, const Score& score, bool with_rank) const;
  std::int64_t RankOf(const std::string& board, const Score& score) const;
  std::vector<const Score*> Ranked(const std::string& board) const;
  Score& SetScore(const std::string& board, const std::string& user_name, std::int64_t value);

  std::map<std::string, User> users_;
  std::map<std::string, std::string> sessions_;  // session id -> user name
  std::vector<Document> documents_;              // collection USERDETAILS/UserName only
  std::map<std::string, std::vector<Score>> boards_;
  std::uint64_t next_id_ = 1;
  std::uint64_t next_change_ = 1;
};

}  // namespace bs::testing_support
