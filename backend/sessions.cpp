#include "backend/sessions.h"

#include <sodium.h>

#include <algorithm>

namespace bs::backend {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  std::string text(size * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes, size);
  text.pop_back();
  return text;
}

}  // namespace

Sessions::Sessions(Storage& storage, Clock clock, std::int64_t ttl_ms)
    : storage_(storage), clock_(std::move(clock)), ttl_ms_(ttl_ms) {}

std::string Sessions::HashOf(std::string_view session_id) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest,
                     reinterpret_cast<const unsigned char*>(session_id.data()), session_id.size(),
                     nullptr, 0);
  return Hex(digest, sizeof digest);
}

Sessions::Issued Sessions::Start(const std::string& user_name) {
  unsigned char token[32];
  randombytes_buf(token, sizeof token);
  std::string session_id = Hex(token, sizeof token);
  std::int64_t now = clock_();
  SessionRecord record{user_name, now + ttl_ms_};
  std::string hash = HashOf(session_id);
  storage_.CreateSession(hash, record, now);
  std::lock_guard lock(mutex_);
  known_[hash] = record;
  if (known_.size() >= prune_at_) ForgetExpired(now);
  return {session_id, record.expires_at_ms};
}

void Sessions::ForgetExpired(std::int64_t now_ms) {
  std::erase_if(known_, [&](const auto& entry) { return entry.second.expires_at_ms <= now_ms; });
  storage_.DeleteSessionsExpiredBefore(now_ms);
  prune_at_ = std::max<std::size_t>(4096, known_.size() * 2);
}

Sessions::Check Sessions::Find(std::string_view session_id) {
  std::string hash = HashOf(session_id);
  std::optional<SessionRecord> record;
  {
    std::lock_guard lock(mutex_);
    auto found = known_.find(hash);
    if (found != known_.end()) record = found->second;
  }
  if (!record) {
    // Sessions outlive a restart of the server: look in the database once, then remember.
    record = storage_.FindSession(hash);
    if (!record) return {Status::kUnknown, {}};
    std::lock_guard lock(mutex_);
    known_[hash] = *record;
  }
  if (record->expires_at_ms <= clock_()) return {Status::kExpired, {}};
  return {Status::kValid, record->user_name};
}

}  // namespace bs::backend
