/*
 * Packs C++ values into wire::Value through the ToRemoteValue overloads and unpacks them through
 * the RemoteArg specializations. RemoteArg::kType is compared with the received value's type
 * before From runs, because From uses std::get, which throws std::bad_variant_access on a
 * mismatch. Types must match exactly: a call sent with the int 1 is refused by a handler that
 * takes a float.
 */
#pragma once
// The argument types of remote calls and their conversion to and from the wire's values:
// int, float, double, bool, string, int array, 3D vector and rotation.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "net/wire/value.h"

namespace bs::net {

inline wire::Value ToRemoteValue(std::int32_t v) {
  return v;
}
inline wire::Value ToRemoteValue(float v) {
  return v;
}
inline wire::Value ToRemoteValue(double v) {
  return v;
}
inline wire::Value ToRemoteValue(bool v) {
  return v;
}
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and beats the one to string_view. v must not be null.
inline wire::Value ToRemoteValue(const char* v) {
  return std::string(v);
}
// The view's characters are copied, so the value outlives the buffer behind the view.
inline wire::Value ToRemoteValue(std::string_view v) {
  return std::string(v);
}
inline wire::Value ToRemoteValue(const std::string& v) {
  return v;
}
inline wire::Value ToRemoteValue(const std::vector<std::int32_t>& v) {
  return v;
}
inline wire::Value ToRemoteValue(Vec3 v) {
  return wire::Vec3{v.x, v.y, v.z};
}
inline wire::Value ToRemoteValue(Quat q) {
  return wire::Quat{q.x, q.y, q.z, q.w};
}

// RemoteArg<T>: the wire type a handler parameter of type T takes, and the conversion.
template <class T>
struct RemoteArg;

template <>
struct RemoteArg<std::int32_t> {
  static constexpr wire::ValueType kType = wire::ValueType::kInt;
  static std::int32_t From(const wire::Value& v) { return std::get<std::int32_t>(v); }
};
template <>
struct RemoteArg<float> {
  static constexpr wire::ValueType kType = wire::ValueType::kFloat;
  static float From(const wire::Value& v) { return std::get<float>(v); }
};
template <>
struct RemoteArg<double> {
  static constexpr wire::ValueType kType = wire::ValueType::kDouble;
  static double From(const wire::Value& v) { return std::get<double>(v); }
};
template <>
struct RemoteArg<bool> {
  static constexpr wire::ValueType kType = wire::ValueType::kBool;
  static bool From(const wire::Value& v) { return std::get<bool>(v); }
};
template <>
struct RemoteArg<std::string> {
  static constexpr wire::ValueType kType = wire::ValueType::kString;
  // Returns a reference into v, with no copy, so it is valid only while the argument list lives
  // and stays unchanged.
  static const std::string& From(const wire::Value& v) { return std::get<std::string>(v); }
};
template <>
struct RemoteArg<std::vector<std::int32_t>> {
  static constexpr wire::ValueType kType = wire::ValueType::kIntArray;
  static const std::vector<std::int32_t>& From(const wire::Value& v) {
    return std::get<std::vector<std::int32_t>>(v);
  }
};
template <>
struct RemoteArg<Vec3> {
  static constexpr wire::ValueType kType = wire::ValueType::kVec3;
  static Vec3 From(const wire::Value& v) {
    const auto& w = std::get<wire::Vec3>(v);
    return Vec3{w.x, w.y, w.z};
  }
};
template <>
struct RemoteArg<Quat> {
  static constexpr wire::ValueType kType = wire::ValueType::kQuat;
  static Quat From(const wire::Value& v) {
    const auto& w = std::get<wire::Quat>(v);
    // Filled by name, so the result does not depend on the order of Quat's members.
    Quat q;
    q.x = w.x;
    q.y = w.y;
    q.z = w.z;
    q.w = w.w;
    return q;
  }
};

}  // namespace bs::net
