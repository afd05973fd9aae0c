#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

namespace bs::backend {

// Values by text key within a bound in bytes, each counted as its owner says it takes. What the
// service keeps between requests changes slowly, so when a value would pass the bound the map
// simply starts again empty. Not locked: its owner locks.
template <class Value>
class ByteBoundedMap {
 public:
  explicit ByteBoundedMap(std::size_t max_bytes) : max_bytes_(max_bytes) {}

  // Replaces what the key held; a value larger than the whole bound is not kept.
  void Put(std::string key, Value value, std::size_t bytes) {
    Erase(key);
    if (bytes > max_bytes_) return;
    if (bytes_ + bytes > max_bytes_) {
      entries_.clear();
      bytes_ = 0;
    }
    bytes_ += bytes;
    entries_.emplace(std::move(key), Entry{std::move(value), bytes});
  }
  const Value* Find(const std::string& key) const {
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second.value;
  }
  void Erase(const std::string& key) {
    if (auto found = entries_.find(key); found != entries_.end()) {
      bytes_ -= found->second.bytes;
      entries_.erase(found);
    }
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    Value value;
    std::size_t bytes;
  };
  std::size_t max_bytes_;
  std::size_t bytes_ = 0;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace bs::backend
