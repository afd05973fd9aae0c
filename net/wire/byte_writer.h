/*
 * Builds a frame in one growing byte vector. Every number comes down to U8 calls, with signed and
 * floating-point values first turned into the unsigned number of the same bits. No limit is
 * checked here.
 */
#pragma once
// Appends little-endian fields to a frame.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/bit_cast.h"

namespace bs::net::wire {

class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void U64(std::uint64_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v);
  void F64(double v);
  // A u32 byte count, then the bytes.
  void String(std::string_view v);

  // Moves the buffer out, so it belongs after the last write.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

inline void ByteWriter::U16(std::uint16_t v) {
  U8(static_cast<std::uint8_t>(v));
  U8(static_cast<std::uint8_t>(v >> 8));
}

inline void ByteWriter::U32(std::uint32_t v) {
  // Shifting gives the same order on any host: 0x01020304 goes out as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
}

inline void ByteWriter::U64(std::uint64_t v) {
  for (int shift = 0; shift < 64; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
}

inline void ByteWriter::F32(float v) {
  U32(BitCast<std::uint32_t>(v));
}

inline void ByteWriter::F64(double v) {
  U64(BitCast<std::uint64_t>(v));
}

}  // namespace bs::net::wire
