/*
 * Keeps document runs by database, collection and owner, with one mutex over the entries and a
 * generation counter. A caller takes the generation before reading storage and hands it back with
 * the result. Any Forget in between moves the counter on, so that result is discarded.
 */
#include "backend/document_cache.h"

namespace bs::backend {

DocumentCache::DocumentCache(std::size_t max_bytes) : entries_(max_bytes) {}

std::size_t DocumentCache::BytesOf(const std::string& key, const DocumentRun& documents) {
  // The map's node and the strings' own heap blocks, roughly; the texts dominate.
  constexpr std::size_t kNode = 64;
  // Capacities are counted rather than sizes, since they are what the strings have reserved.
  std::size_t bytes = kNode + sizeof(DocumentRun) + sizeof(std::size_t) + key.capacity();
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
    // Copied under the lock, as another thread's Put or Forget could free the entry behind the
    // pointer.
    if (const DocumentRun* entry = entries_.Find(Key(db, collection, owners[i]))) found[i] = *entry;
  }
  return found;
}

void DocumentCache::Put(std::uint64_t generation, std::string_view db, std::string_view collection,
                        const std::string& owner, DocumentRun documents) {
  std::string key = Key(db, collection, owner);
  // Measured before the key and the documents are moved away.
  std::size_t bytes = BytesOf(key, documents);
  std::lock_guard lock(mutex_);
  // A read begun at generation 7 is dropped if a Forget has made it 8.
  if (generation != generation_) return;
  entries_.Put(std::move(key), std::move(documents), bytes);
}

void DocumentCache::Forget(std::string_view db, std::string_view collection,
                           std::string_view owner) {
  std::lock_guard lock(mutex_);
  // Advances even when nothing is cached, because a read of the old documents may be under way.
  // The counter is shared, so reads for other owners are discarded too and merely go uncached.
  ++generation_;
  entries_.Erase(Key(db, collection, owner));
}

std::size_t DocumentCache::Bytes() {
  std::lock_guard lock(mutex_);
  return entries_.Bytes();
}

}  // namespace bs::backend
