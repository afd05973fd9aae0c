#include "backend/login_throttle.h"

#include <algorithm>

namespace bs::backend {
namespace {
constexpr std::size_t kPruneAbove = 10000;
}

LoginThrottle::LoginThrottle(int per_user, int per_address, std::int64_t window_ms)
    : per_user_(per_user), per_address_(per_address), window_ms_(window_ms) {}

std::int64_t LoginThrottle::WaitFor(std::unordered_map<std::string, Times>& table,
                                    const std::string& key, int limit, std::int64_t now_ms) {
  auto found = table.find(key);
  if (found == table.end()) return 0;
  Times& times = found->second;
  while (!times.empty() && times.front() + window_ms_ <= now_ms) times.pop_front();
  if (times.empty()) {
    table.erase(found);
    return 0;
  }
  if (static_cast<int>(times.size()) < limit) return 0;
  return times.front() + window_ms_ - now_ms;
}

std::int64_t LoginThrottle::WaitMs(std::string_view user_name, std::string_view address,
                                   std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  return std::max(WaitFor(by_user_, std::string(user_name), per_user_, now_ms),
                  WaitFor(by_address_, std::string(address), per_address_, now_ms));
}

void LoginThrottle::Record(std::unordered_map<std::string, Times>& table, const std::string& key,
                           int limit, std::int64_t now_ms) {
  if (table.size() > kPruneAbove) Prune(table, now_ms);
  Times& times = table[key];
  times.push_back(now_ms);
  while (static_cast<int>(times.size()) > limit) times.pop_front();
}

void LoginThrottle::Prune(std::unordered_map<std::string, Times>& table, std::int64_t now_ms) {
  std::erase_if(table, [&](const auto& entry) {
    return entry.second.empty() || entry.second.back() + window_ms_ <= now_ms;
  });
}

void LoginThrottle::Failed(std::string_view user_name, std::string_view address,
                           std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  ++failures_total_;
  Record(by_user_, std::string(user_name), per_user_, now_ms);
  Record(by_address_, std::string(address), per_address_, now_ms);
}

void LoginThrottle::Succeeded(std::string_view user_name) {
  std::lock_guard lock(mutex_);
  by_user_.erase(std::string(user_name));
}

}  // namespace bs::backend
