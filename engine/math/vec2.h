/*
 * Holds a pair of floats passed by value, with the arithmetic, interpolation and angle helpers for
 * 2D work. The compound operators change the vector in place; the others return new values.
 * Lengths and distances build on sqrMagnitude, and Lerp clamps t before handing over to
 * LerpUnclamped. Comparison is tolerant rather than exact.
 */
#pragma once

#include <cmath>

#include "engine/math/mathf.h"

namespace bs {

// A point or direction on the screen or a plane: X right, Y up.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  static constexpr Vec2 zero() { return {0, 0}; }
  static constexpr Vec2 one() { return {1, 1}; }
  static constexpr Vec2 up() { return {0, 1}; }
  static constexpr Vec2 down() { return {0, -1}; }
  static constexpr Vec2 right() { return {1, 0}; }
  static constexpr Vec2 left() { return {-1, 0}; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec2 normalized() const {
    float m = magnitude();
    // Shorter vectors give zero instead of a direction made of rounding noise or a division by
    // zero.
    return m > 1e-5f ? Vec2{x / m, y / m} : zero();
  }

  Vec2& operator+=(Vec2 o) { return x += o.x, y += o.y, *this; }
  Vec2& operator-=(Vec2 o) { return x -= o.x, y -= o.y, *this; }
  Vec2& operator*=(float s) { return x *= s, y *= s, *this; }
  Vec2& operator/=(float s) { return x /= s, y /= s, *this; }

  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}.magnitude(); }
  static Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float max_distance) {
    Vec2 d{target.x - current.x, target.y - current.y};
    float m = d.magnitude();
    // The zero test matters for a negative max_distance, which moves away from target and would
    // otherwise divide by zero when already there.
    if (m <= max_distance || m == 0.0f) return target;
    return {current.x + d.x / m * max_distance, current.y + d.y / m * max_distance};
  }
  // Unsigned angle in degrees.
  static float Angle(Vec2 from, Vec2 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can take the cosine just past 1, where acos returns NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::kRad2Deg;
  }
  // Positive when to lies counter-clockwise of from.
  static float SignedAngle(Vec2 from, Vec2 to) {
    float angle = Angle(from, to);
    // The sign is that of the 2D cross product: from right to up it is 1, giving 90. Opposite
    // directions give a cross of 0 and so 180.
    return from.x * to.y - from.y * to.x < 0.0f ? -angle : angle;
  }
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator-(Vec2 a) {
  return {-a.x, -a.y};
}
inline Vec2 operator*(Vec2 a, float s) {
  return {a.x * s, a.y * s};
}
inline Vec2 operator*(float s, Vec2 a) {
  return {a.x * s, a.y * s};
}
inline Vec2 operator/(Vec2 a, float s) {
  return {a.x / s, a.y / s};
}
inline bool operator==(Vec2 a, Vec2 b) {
  // Compares the squared distance, so points within 1e-5 are equal. Equality does not chain: a ==
  // b and b == c can hold with a != c.
  return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(Vec2 a, Vec2 b) {
  return !(a == b);
}

}  // namespace bs
