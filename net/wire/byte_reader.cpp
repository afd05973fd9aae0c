#include "net/wire/byte_reader.h"

#include <vector>

#include "engine/math/bit_cast.h"

namespace bs::net::wire {

void ByteReader::Fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
  pos_ = bytes_.size();
}

bool ByteReader::Need(std::size_t n) {
  if (!ok()) return false;
  if (remaining() < n) {
    Fail("frame ends early");
    return false;
  }
  return true;
}

std::uint8_t ByteReader::U8() {
  if (!Need(1)) return 0;
  return bytes_[pos_++];
}

bool ByteReader::Bool() {
  std::uint8_t v = U8();
  if (v > 1) Fail("bool is neither 0 nor 1");
  return v == 1;
}

std::uint16_t ByteReader::U16() {
  if (!Need(2)) return 0;
  std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

std::uint32_t ByteReader::U32() {
  if (!Need(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + i];
  pos_ += 4;
  return v;
}

std::uint64_t ByteReader::U64() {
  if (!Need(8)) return 0;
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | bytes_[pos_ + i];
  pos_ += 8;
  return v;
}

float ByteReader::F32() {
  return BitCast<float>(U32());
}

double ByteReader::F64() {
  return BitCast<double>(U64());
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

Vec3 ByteReader::Vector3() {
  Vec3 v;
  v.x = F32();
  v.y = F32();
  v.z = F32();
  return v;
}

Quat ByteReader::Rotation() {
  Quat q;
  q.x = F32();
  q.y = F32();
  q.z = F32();
  q.w = F32();
  return q;
}

std::uint32_t ByteReader::Count(std::size_t max_items, std::size_t item_bytes, const char* what) {
  std::uint32_t n = U32();
  if (!ok()) return 0;
  if (n > max_items) {
    Fail(std::string(what) + " has more than " + std::to_string(max_items) + " items");
    return 0;
  }
  if (item_bytes > 0 && remaining() / item_bytes < n) {
    Fail(std::string(what) + " count is larger than the frame");
    return 0;
  }
  return n;
}

Value ByteReader::TypedValue(std::size_t max_string_bytes, std::size_t max_array_items) {
  std::uint8_t tag = U8();
  if (!ok()) return Value{};
  switch (static_cast<ValueType>(tag)) {
    case ValueType::kInt:
      return I32();
    case ValueType::kFloat:
      return F32();
    case ValueType::kDouble:
      return F64();
    case ValueType::kBool:
      return Bool();
    case ValueType::kString:
      return String(max_string_bytes, "string value");
    case ValueType::kIntArray: {
      std::uint32_t n = Count(max_array_items, 4, "int array");
      std::vector<std::int32_t> items;
      items.reserve(n);
      for (std::uint32_t i = 0; i < n && ok(); ++i) items.push_back(I32());
      return items;
    }
    case ValueType::kVec3:
      return Vector3();
    case ValueType::kQuat:
      return Rotation();
  }
  Fail("unknown value type " + std::to_string(tag));
  return Value{};
}

}  // namespace bs::net::wire
