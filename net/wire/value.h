#pragma once
// The typed values that remote calls carry. Plain structs so that the wire code needs nothing
// from the engine; the client side converts to and from its own math types.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bs::net::wire {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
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

inline ValueType TypeOf(const Value& value) {
  return static_cast<ValueType>(value.index() + 1);
}

const char* ValueTypeName(ValueType type);

}  // namespace bs::net::wire
