#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/byte_bounded_map.h"
#include "backend/storage/records.h"

namespace bs::backend {

// The documents attached to top-N scores, kept in memory: the same few players head a board,
// so their display names are read from the database once, not on every top-ten request. Every
// write of a document drops its owner's entry. A read that started before a write is never
// stored after it: each entry is stored only if no write happened since its read began.
// The memory held is bounded in bytes, documents of any size counted by what they take.
class DocumentCache {
 public:
  explicit DocumentCache(std::size_t max_bytes);

  // The generation to hand back to Put for a read that starts now.
  std::uint64_t Generation();
  // Cached documents of each owner (none where not cached), in the order of owners.
  std::vector<std::optional<DocumentRun>> Get(std::string_view db, std::string_view collection,
                                              const std::vector<std::string>& owners);
  void Put(std::uint64_t generation, std::string_view db, std::string_view collection,
           const std::string& owner, DocumentRun documents);
  void Forget(std::string_view db, std::string_view collection, std::string_view owner);
  // The bytes the entries take, as counted against the bound.
  std::size_t Bytes();

 private:
  static std::string Key(std::string_view db, std::string_view collection, std::string_view owner);
  static std::size_t BytesOf(const std::string& key, const DocumentRun& documents);

  std::mutex mutex_;
  std::uint64_t generation_ = 0;
  ByteBoundedMap<DocumentRun> entries_;
};

}  // namespace bs::backend
