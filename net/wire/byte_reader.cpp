/*
 * Holds the frame reader's failure path and its two length-prefixed reads, which check a u32 size
 * before using it.
 */
#include "net/wire/byte_reader.h"

namespace bs::net::wire {

void ByteReader::Fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
  // With nothing remaining, later reads cannot pick up bytes from the middle of a broken field.
  pos_ = bytes_.size();
}

std::string ByteReader::String(std::size_t max_bytes, const char* what) {
  std::uint32_t size = U32();
  if (!ok()) return {};
  if (size > max_bytes) {
    Fail(std::string(what) + " is longer than " + std::to_string(max_bytes) + " bytes");
    return {};
  }
  if (!Need(size)) return {};
  std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
  pos_ += size;
  return s;
}

std::uint32_t ByteReader::Count(std::size_t max_items, std::size_t item_bytes, const char* what) {
  std::uint32_t n = U32();
  if (!ok()) return 0;
  if (n > max_items) {
    Fail(std::string(what) + " has more than " + std::to_string(max_items) + " items");
    return 0;
  }
  // Dividing cannot overflow as n * item_bytes might: with 20 bytes left and 8-byte items, 20 / 8
  // = 2, so a count of 3 fails.
  if (item_bytes > 0 && remaining() / item_bytes < n) {
    Fail(std::string(what) + " count is larger than the frame");
    return 0;
  }
  return n;
}

}  // namespace bs::net::wire
