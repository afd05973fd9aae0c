#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bs::backend {

// Counts failed logins per user name and per client address over a sliding window. While either
// count is at its limit, logins for that name or from that address are refused without checking
// the password, so guessing stays slow and costs the server nothing.
class LoginThrottle {
 public:
  LoginThrottle(int per_user, int per_address, std::int64_t window_ms);

  // Milliseconds to wait before trying again; 0 when a login may be tried now.
  std::int64_t WaitMs(std::string_view user_name, std::string_view address, std::int64_t now_ms);
  void Failed(std::string_view user_name, std::string_view address, std::int64_t now_ms);
  // A good password clears the name's count (the address keeps its count).
  void Succeeded(std::string_view user_name);
  std::int64_t FailureCount() const { return failures_total_; }

 private:
  using Times = std::deque<std::int64_t>;
  std::int64_t WaitFor(std::unordered_map<std::string, Times>& table, const std::string& key,
                       int limit, std::int64_t now_ms);
  void Record(std::unordered_map<std::string, Times>& table, const std::string& key, int limit,
              std::int64_t now_ms);
  void Prune(std::unordered_map<std::string, Times>& table, std::int64_t now_ms);

  int per_user_;
  int per_address_;
  std::int64_t window_ms_;
  std::mutex mutex_;
  std::unordered_map<std::string, Times> by_user_;
  std::unordered_map<std::string, Times> by_address_;
  std::atomic<std::int64_t> failures_total_{0};
};

}  // namespace bs::backend
