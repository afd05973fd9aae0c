#pragma once
// Appends little-endian fields to a frame.

#include <cstdint>
#include <string_view>
#include <vector>

#include "net/wire/value.h"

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
  void Vector3(const Vec3& v);
  void Rotation(const Quat& v);
  // A type tag, then the value.
  void TypedValue(const Value& v);

  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace bs::net::wire
