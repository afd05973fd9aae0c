#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bs::backend {

// Times are milliseconds since the Unix epoch, UTC.
struct UserRecord {
  std::string user_name;
  std::string password_hash;
  std::string email;
  std::int64_t created_at_ms = 0;
};

struct SessionRecord {
  std::string user_name;
  std::int64_t created_at_ms = 0;
  std::int64_t expires_at_ms = 0;
};

struct DocumentRecord {
  std::int64_t id = 0;
  std::string db;
  std::string collection;
  std::string owner;
  std::string text;
  std::int64_t created_at_ms = 0;
  std::int64_t updated_at_ms = 0;
};

// The newest documents of one owner within a byte bound, oldest first; `cut` when older ones
// were left out for the bound.
struct DocumentRun {
  std::vector<DocumentRecord> documents;
  bool cut = false;
};

// One user's score on one board and period. reached_seq orders equal values: it is taken from a
// rising counter whenever the value changes, so a smaller one was reached earlier. change_seq is
// taken from the same counter at every write of the score, so that a server sharing the database
// reads what the others changed since the highest change_seq it holds.
struct ScoreRecord {
  std::int64_t id = 0;
  std::string board;
  std::int32_t period = 0;
  std::string user_name;
  std::int64_t value = 0;
  std::int64_t reached_seq = 0;
  std::int64_t created_at_ms = 0;
  std::int64_t updated_at_ms = 0;
  std::int64_t change_seq = 0;
};

// One of the game's own adverts: what its panel shows and where its button leads.
struct HouseAdvertRecord {
  std::int64_t id = 0;
  std::string title;
  std::string picture;
  std::string target;
};

struct SaveRecord {
  std::string player;
  std::string name;
  std::string data;
  std::int64_t played_time_ms = 0;
  std::string description;
  std::int64_t created_at_ms = 0;
  std::int64_t updated_at_ms = 0;
};

}  // namespace bs::backend
