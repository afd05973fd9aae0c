#include "backend/document_cache.h"

namespace bs::backend {

DocumentCache::DocumentCache(std::size_t max_bytes) : max_bytes_(max_bytes) {}

std::size_t DocumentCache::BytesOf(const std::string& key, const DocumentRun& documents) {
  // The map's node and the strings' own heap blocks, roughly; the texts dominate.
  constexpr std::size_t kNode = 64;
  std::size_t bytes = kNode + sizeof(Entry) + key.capacity();
  for (const DocumentRecord& d : documents.documents) {
    bytes += sizeof(DocumentRecord) + d.db.capacity() + d.collection.capacity() +
             d.owner.capacity() + d.text.capacity();
  }
  return bytes;
}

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

std::vector<std::optional<DocumentRun>> DocumentCache::Get(std::string_view db,
                                                           std::string_view collection,
                                                           const std::vector<std::string>& owners) {
  std::vector<std::optional<DocumentRun>> found(owners.size());
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < owners.size(); ++i) {
    auto entry = entries_.find(Key(db, collection, owners[i]));
    if (entry != entries_.end()) found[i] = entry->second.documents;
  }
  return found;
}

void DocumentCache::Put(std::uint64_t generation, std::string_view db, std::string_view collection,
                        const std::string& owner, DocumentRun documents) {
  std::string key = Key(db, collection, owner);
  std::size_t bytes = BytesOf(key, documents);
  std::lock_guard lock(mutex_);
  if (generation != generation_) return;
  if (auto old = entries_.find(key); old != entries_.end()) {
    bytes_ -= old->second.bytes;
    entries_.erase(old);
  }
  if (bytes > max_bytes_) return;
  // Heads of boards change slowly; starting again when full keeps the memory bounded.
  if (bytes_ + bytes > max_bytes_) {
    entries_.clear();
    bytes_ = 0;
  }
  bytes_ += bytes;
  entries_.emplace(std::move(key), Entry{std::move(documents), bytes});
}

void DocumentCache::Forget(std::string_view db, std::string_view collection,
                           std::string_view owner) {
  std::lock_guard lock(mutex_);
  ++generation_;
  if (auto found = entries_.find(Key(db, collection, owner)); found != entries_.end()) {
    bytes_ -= found->second.bytes;
    entries_.erase(found);
  }
}

std::size_t DocumentCache::Bytes() {
  std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace bs::backend
