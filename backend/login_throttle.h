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

  // One login's place in both counts, taken before its password is checked and held as a
  // failure until the check says otherwise: guesses sent at once meet the limit just as guesses
  // sent one after another do.
  class Attempt {
   public:
    Attempt(Attempt&& other) noexcept;
    Attempt& operator=(Attempt&&) = delete;
    // A check that came to no verdict (the storage failed) gives its places back.
    ~Attempt();

    // Milliseconds to wait before trying again; 0 when the attempt holds its places.
    std::int64_t WaitMs() const { return wait_ms_; }
    // The password was wrong: the places stay taken for the window.
    void Failed();
    // The password was right: the name's count is cleared and the address gets its place back.
    void Succeeded();

   private:
    friend class LoginThrottle;
    Attempt(LoginThrottle* throttle, std::string user_name, std::string address, std::int64_t at_ms,
            std::int64_t wait_ms);

    LoginThrottle* throttle_;
    std::string user_name_;
    std::string address_;
    std::int64_t at_ms_;
    std::int64_t wait_ms_;
    bool holding_;
  };

  Attempt Begin(std::string_view user_name, std::string_view address, std::int64_t now_ms);
  std::int64_t FailureCount() const { return failures_total_; }

 private:
  using Times = std::deque<std::int64_t>;
  using Table = std::unordered_map<std::string, Times>;
  std::int64_t WaitFor(Table& table, const std::string& key, int limit, std::int64_t now_ms);
  void Take(Table& table, const std::string& key, std::int64_t now_ms);
  static void GiveBack(Table& table, const std::string& key, std::int64_t at_ms);
  void Prune(Table& table, std::int64_t now_ms);

  int per_user_;
  int per_address_;
  std::int64_t window_ms_;
  std::mutex mutex_;
  Table by_user_;
  Table by_address_;
  std::atomic<std::int64_t> failures_total_{0};
};

}  // namespace bs::backend
