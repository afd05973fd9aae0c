#pragma once
// The typed values that remote calls carry. Plain structs so that the wire code needs nothing
// from the engine; the client side converts to and from its own math types.

#include <cstdint>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "net/wire/field_table.h"

namespace bs::net::wire {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  static constexpr auto Fields() {
    return std::tuple(Field(&Vec3::x), Field(&Vec3::y), Field(&Vec3::z));
  }
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr auto Fields() {
    return std::tuple(Field(&Quat::x), Field(&Quat::y), Field(&Quat::z), Field(&Quat::w));
  }
  friend bool operator==(const Quat&, const Quat&) = default;
};

// The order of the alternatives is the type tag on the wire minus one (see ValueType).
using Value = std::variant<std::int32_t, float, double, bool, std::string,
                           std::vector<std::int32_t>, Vec3, Quat>;

enum class ValueType : std::uint8_t {
  kInt = 1,
  kFloat = 2,
  kDouble = 3,
  kBool = 4,
  kString = 5,
  kIntArray = 6,
  kVec3 = 7,
  kQuat = 8,
};

// How a value travels: its ValueType as a u8 tag, then the value.
inline constexpr Tagged<Plain, Plain, Plain, Plain, Text, ListOf<>, Plain, Plain> kTypedValue{
    {{},
     {},
     {},
     {},
     LongText("string value"),
     {&DecodeLimits::max_array_items, "int array"},
     {},
     {}},
    "value type"};
static_assert(static_cast<std::size_t>(ValueType::kQuat) == std::variant_size_v<Value>);

inline ValueType TypeOf(const Value& value) {
  return static_cast<ValueType>(value.index() + 1);
}

const char* ValueTypeName(ValueType type);

}  // namespace bs::net::wire
