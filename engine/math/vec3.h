/*
 * Holds three floats passed by value, with the arithmetic, products, projections and angle helpers
 * that the quaternion and matrix code builds on. Compound operators and Normalize change the
 * vector in place, while the static helpers return new values. Helpers that divide by a length
 * first check for one too short to use, and return zero or the input instead. The division
 * operators make no such check. Comparison is tolerant rather than exact.
 */
#pragma once

#include <cmath>

#include "engine/math/mathf.h"

namespace bs {

// A point or direction in world space: X right, Y up, Z forward (left-handed).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Unit length, or zero for a vector too short to have a direction.
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vec3{x / m, y / m, z / m} : zero();
  }
  void Normalize() { *this = normalized(); }

  // An index other than 0 or 1 reads z, so the caller must stay in 0..2.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  Vec3& operator+=(Vec3 o) { return x += o.x, y += o.y, z += o.z, *this; }
  Vec3& operator-=(Vec3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
  Vec3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
  Vec3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }

  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 Cross(Vec3 a, Vec3 b) {
    // In these axes right cross up gives forward; swapping a and b flips the result.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) {
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
  }
  static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float max_distance) {
    Vec3 d{target.x - current.x, target.y - current.y, target.z - current.z};
    float m = d.magnitude();
    // Returning target itself lands on it exactly. The zero test guards the division when
    // max_distance is negative, which moves away from target.
    if (m <= max_distance || m == 0.0f) return target;
    float s = max_distance / m;
    return {current.x + d.x * s, current.y + d.y * s, current.z + d.z * s};
  }
  // Unsigned angle in degrees between two directions.
  static float Angle(Vec3 from, Vec3 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can take the cosine of parallel vectors just past 1, where acos returns NaN.
    float c = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(c) * Mathf::kRad2Deg;
  }
  // Angle from -> to around axis; positive is clockwise seen from the axis tip (forward turning
  // to right about up is positive).
  static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float angle = Angle(from, to);
    // Axis only decides the sign: the size is the full angle between the vectors, even when they
    // do not lie in the plane across axis.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
  }
  static Vec3 Project(Vec3 v, Vec3 on_normal) {
    float sqr = on_normal.sqrMagnitude();
    if (sqr < Mathf::kEpsilon) return zero();
    // Dividing by the squared length means on_normal need not be of unit length: (3, 4, 0) onto
    // (0, 2, 0) gives s = 8 / 4 = 2, so (0, 4, 0).
    float s = Dot(v, on_normal) / sqr;
    return {on_normal.x * s, on_normal.y * s, on_normal.z * s};
  }
  static Vec3 ProjectOnPlane(Vec3 v, Vec3 plane_normal) {
    // With a normal too short to use, Project returns zero and v comes back unchanged.
    Vec3 p = Project(v, plane_normal);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  static Vec3 Reflect(Vec3 direction, Vec3 normal) {
    // Normal must be of unit length, as nothing is divided out here. (1, -1, 0) off (0, 1, 0)
    // gives f = 2 and the result (1, 1, 0).
    float f = -2.0f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
  }
  static Vec3 ClampMagnitude(Vec3 v, float max_length) {
    float sqr = v.sqrMagnitude();
    // Comparing squares saves the root for vectors already short enough, and returns a zero vector
    // before the division below.
    if (sqr <= max_length * max_length) return v;
    float s = max_length / std::sqrt(sqr);
    return {v.x * s, v.y * s, v.z * s};
  }
  static Vec3 Min(Vec3 a, Vec3 b) {
    // Works per component, so the result may be neither a nor b; with Max it gives the corners of
    // a box around both.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  }
  static Vec3 Max(Vec3 a, Vec3 b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  }
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a) {
  return {-a.x, -a.y, -a.z};
}
inline Vec3 operator*(Vec3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(float s, Vec3 a) {
  return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator/(Vec3 a, float s) {
  return {a.x / s, a.y / s, a.z / s};
}
// Equal when closer than 1e-5: positions computed two ways compare as the same point.
inline bool operator==(Vec3 a, Vec3 b) {
  // The limit is 1e-5 squared. Equality does not chain, so these vectors do not suit lookups that
  // rely on it.
  return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(Vec3 a, Vec3 b) {
  return !(a == b);
}

}  // namespace bs
