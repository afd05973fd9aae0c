#pragma once
// Reads little-endian fields from a frame. The first failure sticks: later reads return zero
// values, and the caller checks ok() once at the end (or wherever it must stop early).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "net/wire/value.h"

namespace bs::net::wire {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8();
  bool Bool();
  std::uint16_t U16();
  std::uint32_t U32();
  std::uint64_t U64();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32();
  double F64();
  // A string of at most max_bytes; longer ones fail the read.
  std::string String(std::size_t max_bytes, const char* what);
  Vec3 Vector3();
  Quat Rotation();
  // A count of at most max_items, each item at least item_bytes long: fails before any allocation
  // when the frame cannot hold that many.
  std::uint32_t Count(std::size_t max_items, std::size_t item_bytes, const char* what);
  Value TypedValue(std::size_t max_string_bytes, std::size_t max_array_items);

  void Fail(std::string reason);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  bool Need(std::size_t n);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace bs::net::wire
