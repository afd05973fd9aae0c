#include "net/wire/byte_writer.h"

#include "engine/math/bit_cast.h"

namespace bs::net::wire {

void ByteWriter::U16(std::uint16_t v) {
  U8(static_cast<std::uint8_t>(v));
  U8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
}

void ByteWriter::U64(std::uint64_t v) {
  for (int shift = 0; shift < 64; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
}

void ByteWriter::F32(float v) {
  U32(BitCast<std::uint32_t>(v));
}

void ByteWriter::F64(double v) {
  U64(BitCast<std::uint64_t>(v));
}

void ByteWriter::String(std::string_view v) {
  U32(static_cast<std::uint32_t>(v.size()));
  bytes_.insert(bytes_.end(), v.begin(), v.end());
}

void ByteWriter::Vector3(const Vec3& v) {
  F32(v.x);
  F32(v.y);
  F32(v.z);
}

void ByteWriter::Rotation(const Quat& v) {
  F32(v.x);
  F32(v.y);
  F32(v.z);
  F32(v.w);
}

void ByteWriter::TypedValue(const Value& v) {
  U8(static_cast<std::uint8_t>(TypeOf(v)));
  struct Visitor {
    ByteWriter& w;
    void operator()(std::int32_t x) { w.I32(x); }
    void operator()(float x) { w.F32(x); }
    void operator()(double x) { w.F64(x); }
    void operator()(bool x) { w.Bool(x); }
    void operator()(const std::string& x) { w.String(x); }
    void operator()(const std::vector<std::int32_t>& x) {
      w.U32(static_cast<std::uint32_t>(x.size()));
      for (std::int32_t i : x) w.I32(i);
    }
    void operator()(const Vec3& x) { w.Vector3(x); }
    void operator()(const Quat& x) { w.Rotation(x); }
  };
  std::visit(Visitor{*this}, v);
}

}  // namespace bs::net::wire
