#pragma once
// Reads little-endian fields from a frame. The first failure sticks: later reads return zero
// values, and the caller checks ok() once at the end (or wherever it must stop early).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "engine/math/bit_cast.h"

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
  // A count of at most max_items, each item at least item_bytes long: fails before any allocation
  // when the frame cannot hold that many.
  std::uint32_t Count(std::size_t max_items, std::size_t item_bytes, const char* what);

  void Fail(std::string reason);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  bool Need(std::size_t n);
  // An unsigned number of sizeof(T) bytes, least significant first.
  template <class T>
  T Little();

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::string error_;
};

// The fixed-size reads are inline: a decoder makes one for nearly every byte.
inline bool ByteReader::Need(std::size_t n) {
  if (!ok()) return false;
  if (remaining() < n) {
    Fail("frame ends early");
    return false;
  }
  return true;
}

inline std::uint8_t ByteReader::U8() {
  if (!Need(1)) return 0;
  return bytes_[pos_++];
}

inline bool ByteReader::Bool() {
  std::uint8_t v = U8();
  if (v > 1) Fail("bool is neither 0 nor 1");
  return v == 1;
}

template <class T>
T ByteReader::Little() {
  if (!Need(sizeof(T))) return 0;
  T v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
  } else {
    for (int i = sizeof(T) - 1; i >= 0; --i) v = static_cast<T>((v << 8) | bytes_[pos_ + i]);
  }
  pos_ += sizeof(T);
  return v;
}

inline std::uint16_t ByteReader::U16() {
  return Little<std::uint16_t>();
}

inline std::uint32_t ByteReader::U32() {
  return Little<std::uint32_t>();
}

inline std::uint64_t ByteReader::U64() {
  return Little<std::uint64_t>();
}

inline float ByteReader::F32() {
  return BitCast<float>(U32());
}

inline double ByteReader::F64() {
  return BitCast<double>(U64());
}

}  // namespace bs::net::wire
