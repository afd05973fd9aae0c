/*
 * Issues session ids, checks them, and keeps the live sessions in memory beside their stored
 * records. The random id goes only to the caller; memory and storage are keyed by its hash. Start
 * chooses which sessions must make room, writes that to storage and then repeats it in memory,
 * while Find answers from memory and, when the database is shared, turns to storage for a hash it
 * does not hold. After construction mutex_ guards the in-memory tables, which Add and Drop change
 * together.
 */
#include "backend/sessions.h"

#include <sodium.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace bs::backend {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a terminating NUL, so 32 bytes need 65 characters; pop_back then
  // leaves the 64 digits.
  std::string text(size * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes, size);
  text.pop_back();
  return text;
}

}  // namespace

Sessions::Sessions(Storage& storage, Clock clock, std::int64_t ttl_ms, SessionLimits limits,
                   bool shared)
    : storage_(storage),
      clock_(std::move(clock)),
      ttl_ms_(ttl_ms),
      limits_(limits),
      shared_(shared) {
  // A limit of 0 becomes 1, since Start needs room for the session it is adding.
  limits_.per_user = std::max<std::size_t>(1, limits_.per_user);
  limits_.total = std::max<std::size_t>(1, limits_.total);
  std::int64_t now = clock_();
  storage_.DeleteSessionsExpiredBefore(now);
  storage_.ForEachSession([&](const std::string& hash, const SessionRecord& record) {
    if (record.expires_at_ms > now) Add(hash, record);
  });
  // Limits lowered since the last run: the oldest beyond them go now.
  std::vector<std::string> over;
  for (const auto& [user, hashes] : of_user_) {
    // Added rather than subtracted, because an unsigned size minus a larger limit would wrap. With
    // a limit of 3 and 5 hashes, i = 0 and 1 are taken.
    for (std::size_t i = 0; i + limits_.per_user < hashes.size(); ++i) over.push_back(hashes[i]);
  }
  // Dropped only after the loop above, as Drop edits the very map and vectors it walks.
  for (const std::string& hash : over) Drop(hash);
  while (live_.size() > limits_.total) {
    over.push_back(oldest_first_.front());
    Drop(oldest_first_.front());
  }
  if (!over.empty()) storage_.DeleteSessions(over);
}

std::string Sessions::HashOf(std::string_view session_id) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest,
                     reinterpret_cast<const unsigned char*>(session_id.data()), session_id.size(),
                     nullptr, 0);
  return Hex(digest, sizeof digest);
}

void Sessions::Add(const std::string& hash, const SessionRecord& record) {
  oldest_first_.push_back(hash);
  live_[hash] = {record, std::prev(oldest_first_.end())};
  of_user_[record.user_name].push_back(hash);
}

void Sessions::Drop(const std::string& hash) {
  auto found = live_.find(hash);
  if (found == live_.end()) return;
  auto user = of_user_.find(found->second.record.user_name);
  std::erase(user->second, hash);
  if (user->second.empty()) of_user_.erase(user);
  // The argument may refer to this list's own element, so hash must not be read after this erase.
  oldest_first_.erase(found->second.in_order);
  live_.erase(found);
}

// Only picks, changing nothing; the caller holds mutex_. `room` is how many sessions are about to
// be added: with a limit of 3, three unexpired sessions and room 1, the user's first is marked,
// and 2 + 1 fits.
std::vector<std::string> Sessions::ToDrop(const std::string& user_name, std::size_t room,
                                          std::int64_t now_ms) const {
  std::vector<std::string> drop;
  std::unordered_set<std::string> dropping;
  auto mark = [&](const std::string& hash) {
    if (dropping.insert(hash).second) drop.push_back(hash);
  };
  // Sessions run out in the order they were made.
  for (const std::string& hash : oldest_first_) {
    if (live_.at(hash).record.expires_at_ms > now_ms) break;
    mark(hash);
  }
  if (auto user = of_user_.find(user_name); user != of_user_.end()) {
    std::size_t kept = 0;
    for (const std::string& hash : user->second) kept += dropping.count(hash) == 0 ? 1 : 0;
    for (const std::string& hash : user->second) {
      if (kept + room <= limits_.per_user) break;
      if (dropping.count(hash) == 0) {
        mark(hash);
        --kept;
      }
    }
  }
  // A hash already marked leaves the count unchanged, so the walk simply moves on to the next.
  for (auto it = oldest_first_.begin();
       it != oldest_first_.end() && live_.size() - dropping.size() + room > limits_.total; ++it) {
    mark(*it);
  }
  return drop;
}

Sessions::Issued Sessions::Start(const std::string& user_name) {
  unsigned char token[32];
  randombytes_buf(token, sizeof token);
  std::string session_id = Hex(token, sizeof token);
  std::int64_t now = clock_();
  SessionRecord record{user_name, now, now + ttl_ms_};
  std::string hash = HashOf(session_id);
  // Held across the storage write so that two starts cannot count on the same free place; mutex_
  // is released meanwhile, so Find need not wait for the database.
  std::lock_guard turn(start_mutex_);
  std::vector<std::string> drop;
  {
    std::lock_guard lock(mutex_);
    drop = ToDrop(user_name, 1, now);
  }
  // Storage comes first: if it throws, memory is still unchanged.
  storage_.CreateSession(hash, record, drop);
  std::lock_guard lock(mutex_);
  for (const std::string& dropped : drop) Drop(dropped);
  Add(hash, record);
  return {session_id, record.expires_at_ms};
}

Sessions::Check Sessions::Find(std::string_view session_id) {
  std::string hash = HashOf(session_id);
  std::unique_lock lock(mutex_);
  auto found = live_.find(hash);
  if (found == live_.end()) {
    if (!shared_) return {Status::kUnknown, {}};
    std::uint64_t forgotten = forgotten_;
    lock.unlock();
    std::optional<SessionRecord> stored = storage_.FindSession(hash);
    if (!stored) return {Status::kUnknown, {}};
    if (stored->expires_at_ms <= clock_()) return {Status::kExpired, {}};
    lock.lock();
    // A drop announced while the database was read may have been this session's.
    if (forgotten == forgotten_ && live_.count(hash) == 0) {
      // Here memory only caches the shared database: the oldest held make room, and stay valid
      // there for whichever server is shown them next.
      while (live_.size() >= limits_.total) Drop(oldest_first_.front());
      Add(hash, *stored);
    }
    return {Status::kValid, stored->user_name};
  }
  if (found->second.record.expires_at_ms <= clock_()) return {Status::kExpired, {}};
  return {Status::kValid, found->second.record.user_name};
}

void Sessions::Forget(std::string_view session_hash) {
  std::lock_guard lock(mutex_);
  // Counted even when the hash is not held here, because a Find may be reading that session from
  // storage right now.
  ++forgotten_;
  Drop(std::string(session_hash));
}

std::size_t Sessions::Count() {
  std::lock_guard lock(mutex_);
  return live_.size();
}

}  // namespace bs::backend
