#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backend/clock.h"
#include "backend/storage/storage.h"

namespace bs::backend {

// Session ids are 32 random bytes in hexadecimal, handed to the client once. The database and
// memory keep only a hash of each, so a copy of the database opens no session.
class Sessions {
 public:
  Sessions(Storage& storage, Clock clock, std::int64_t ttl_ms);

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

 private:
  static std::string HashOf(std::string_view session_id);
  void ForgetExpired(std::int64_t now_ms);

  Storage& storage_;
  Clock clock_;
  std::int64_t ttl_ms_;
  std::mutex mutex_;
  std::unordered_map<std::string, SessionRecord> known_;
  std::size_t prune_at_ = 4096;
};

}  // namespace bs::backend
