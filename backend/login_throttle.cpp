/*
 * Keeps, per user name and per address, the times at which login attempts took a place, and
 * refuses an attempt while either list is at its limit within the window. Begin takes a place in
 * both tables under one lock, and the Attempt it returns settles them once: through Failed,
 * Succeeded or its destructor. An Attempt points back at its throttle, so the throttle must
 * outlive it.
 */
#include "backend/login_throttle.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace bs::backend {
namespace {
constexpr std::size_t kPruneAbove = 10000;
}

LoginThrottle::LoginThrottle(int per_user, int per_address, std::int64_t window_ms)
    : per_user_(per_user), per_address_(per_address), window_ms_(window_ms) {}

// The caller holds mutex_. With a limit of 3, a window of 60000 and times 1000, 5000 and 9000, a
// call at 10000 returns 1000 + 60000 - 10000 = 51000.
std::int64_t LoginThrottle::WaitFor(Table& table, const std::string& key, int limit,
                                    std::int64_t now_ms) {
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

LoginThrottle::Attempt LoginThrottle::Begin(std::string_view user_name, std::string_view address,
                                            std::int64_t now_ms) {
  std::string user_key(user_name);
  std::string address_key(address);
  std::lock_guard lock(mutex_);
  std::int64_t wait = std::max(WaitFor(by_user_, user_key, per_user_, now_ms),
                               WaitFor(by_address_, address_key, per_address_, now_ms));
  // Takes both places or neither, so a refused attempt adds no time and can't prolong the wait.
  if (wait == 0) {
    Take(by_user_, user_key, now_ms);
    Take(by_address_, address_key, now_ms);
  }
  return Attempt(this, std::move(user_key), std::move(address_key), now_ms, wait);
}

void LoginThrottle::Take(Table& table, const std::string& key, std::int64_t now_ms) {
  if (table.size() > kPruneAbove) Prune(table, now_ms);
  table[key].push_back(now_ms);
}

void LoginThrottle::GiveBack(Table& table, const std::string& key, std::int64_t at_ms) {
  auto found = table.find(key);
  // The entry may be gone already: another attempt's success erases the whole name, and WaitFor
  // and Prune drop expired ones.
  if (found == table.end()) return;
  Times& times = found->second;
  auto place = std::find(times.rbegin(), times.rend(), at_ms);
  // base() alone would point one past the element found; stepping on first makes it point at that
  // element.
  if (place != times.rend()) times.erase(std::next(place).base());
  if (times.empty()) table.erase(found);
}

void LoginThrottle::Prune(Table& table, std::int64_t now_ms) {
  std::erase_if(table, [&](const auto& entry) {
    return entry.second.empty() || entry.second.back() + window_ms_ <= now_ms;
  });
}

LoginThrottle::Attempt::Attempt(LoginThrottle* throttle, std::string user_name, std::string address,
                                std::int64_t at_ms, std::int64_t wait_ms)
    : throttle_(throttle),
      user_name_(std::move(user_name)),
      address_(std::move(address)),
      at_ms_(at_ms),
      wait_ms_(wait_ms),
      holding_(wait_ms == 0) {}

// The source stops holding, so its destructor can't give the same places back a second time.
LoginThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : throttle_(other.throttle_),
      user_name_(std::move(other.user_name_)),
      address_(std::move(other.address_)),
      at_ms_(other.at_ms_),
      wait_ms_(other.wait_ms_),
      holding_(std::exchange(other.holding_, false)) {}

LoginThrottle::Attempt::~Attempt() {
  if (!holding_) return;
  std::lock_guard lock(throttle_->mutex_);
  GiveBack(throttle_->by_user_, user_name_, at_ms_);
  GiveBack(throttle_->by_address_, address_, at_ms_);
}

void LoginThrottle::Attempt::Failed() {
  // Needs no lock: the tables stay as they are and the total is atomic.
  if (!holding_) return;
  holding_ = false;
  ++throttle_->failures_total_;
}

void LoginThrottle::Attempt::Succeeded() {
  if (!holding_) return;
  holding_ = false;
  std::lock_guard lock(throttle_->mutex_);
  throttle_->by_user_.erase(user_name_);
  GiveBack(throttle_->by_address_, address_, at_ms_);
}

}  // namespace bs::backend
