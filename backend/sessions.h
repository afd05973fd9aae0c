#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/clock.h"
#include "backend/storage/storage.h"

namespace bs::backend {

// Session ids are 32 random bytes in hexadecimal, handed to the client once. The database and
// memory keep only a hash of each, so a copy of the database opens no session.
//
// Every live session is held in memory (loaded from the database at start) and their number is
// bounded: a user keeps at most `per_user` and the service at most `total`; a new login makes
// room by dropping the oldest session of its user first, then the oldest of all. A game whose
// session was dropped simply signs in again.
struct SessionLimits {
  std::size_t per_user = 10;
  std::size_t total = 100000;
};

// Where other servers share the database, a session one of them started is looked up in the
// database the first time it is shown here, and a session one of them drops is forgotten when
// that is announced (Forget). Memory then holds at most `total` of all servers' sessions: one
// looked up makes room by forgetting the oldest held, which the database keeps.
class Sessions {
 public:
  Sessions(Storage& storage, Clock clock, std::int64_t ttl_ms, SessionLimits limits = {},
           bool shared = false);

  struct Issued {
    std::string session_id;
    std::int64_t expires_at_ms;
  };
  Issued Start(const std::string& user_name);

  enum class Status { kValid, kUnknown, kExpired };
  struct Check {
    Status status;
    std::string user_name;
  };
  Check Find(std::string_view session_id);

  // Sessions held, expired ones not yet dropped included.
  std::size_t Count();

  // Another server dropped the session of this hash.
  void Forget(std::string_view session_hash);

 private:
  struct Live {
    SessionRecord record;
    std::list<std::string>::iterator in_order;
  };
  static std::string HashOf(std::string_view session_id);
  // The sessions to drop so that one more session of the user fits: expired ones, the user's
  // oldest beyond its limit, then the oldest of all beyond the total. Under mutex_.
  std::vector<std::string> ToDrop(const std::string& user_name, std::size_t room,
                                  std::int64_t now_ms) const;
  void Add(const std::string& hash, const SessionRecord& record);
  void Drop(const std::string& hash);

  Storage& storage_;
  Clock clock_;
  std::int64_t ttl_ms_;
  SessionLimits limits_;
  bool shared_;
  // Logins take turns, so that what one drops is not dropped again by another; lookups only wait
  // for mutex_, never for the database.
  std::mutex start_mutex_;
  std::mutex mutex_;
  std::unordered_map<std::string, Live> live_;
  std::list<std::string> oldest_first_;
  std::unordered_map<std::string, std::deque<std::string>> of_user_;
  std::uint64_t forgotten_ = 0;  // Forget calls
};

}  // namespace bs::backend
