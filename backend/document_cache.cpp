#include "backend/document_cache.h"

namespace bs::backend {

DocumentCache::DocumentCache(std::size_t max_entries) : max_entries_(max_entries) {}

std::string DocumentCache::Key(std::string_view db, std::string_view collection,
                               std::string_view owner) {
  std::string key;
  key.reserve(db.size() + collection.size() + owner.size() + 2);
  key.append(db).append(1, '/').append(collection).append(1, '/').append(owner);
  return key;
}

std::uint64_t DocumentCache::Generation() {
  std::lock_guard lock(mutex_);
  return generation_;
}

std::vector<std::optional<std::vector<DocumentRecord>>> DocumentCache::Get(
    std::string_view db, std::string_view collection, const std::vector<std::string>& owners) {
  std::vector<std::optional<std::vector<DocumentRecord>>> found(owners.size());
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < owners.size(); ++i) {
    auto entry = entries_.find(Key(db, collection, owners[i]));
    if (entry != entries_.end()) found[i] = entry->second;
  }
  return found;
}

void DocumentCache::Put(std::uint64_t generation, std::string_view db, std::string_view collection,
                        const std::string& owner, std::vector<DocumentRecord> documents) {
  std::lock_guard lock(mutex_);
  if (generation != generation_) return;
  // Heads of boards change slowly; starting again when full keeps the memory bounded.
  if (entries_.size() >= max_entries_) entries_.clear();
  entries_[Key(db, collection, owner)] = std::move(documents);
}

void DocumentCache::Forget(std::string_view db, std::string_view collection,
                           std::string_view owner) {
  std::lock_guard lock(mutex_);
  ++generation_;
  entries_.erase(Key(db, collection, owner));
}

}  // namespace bs::backend
