#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bs {

// Why a backend request failed: the server's error (status, code, message), or no answer at all
// (status 0, code "no_answer").
struct BackendError {
  int status = 0;
  std::string code;
  std::string message;

  // "401 no_session: ..." / "no answer: ...", for the log.
  std::string Describe() const;
  // The session was refused: the next request that needs one must authenticate again.
  bool SessionRefused() const { return code == "no_session" || code == "session_expired"; }
};

struct BackendUser {
  std::string user_name;
  std::string session_id;
  std::string expires_at;
};

struct BackendDocument {
  std::string id;
  std::string db;
  std::string collection;
  std::string owner;
  std::string document;
  std::string created_at;
  std::string updated_at;
};

// One saved game of the player; `data` is empty in the answers of open and write.
struct BackendSavedGame {
  std::string player;
  std::string name;
  std::string data;
  std::int64_t played_time_ms = 0;
  std::string description;
};

struct BackendScore {
  std::string score_id;
  std::string board;
  std::string user_name;
  double value = 0.0;
  std::int64_t rank = 0;  // 0 when the answer carried none
  std::vector<BackendDocument> documents;
};

}  // namespace bs
