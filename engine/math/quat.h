#pragma once

#include "engine/math/vec3.h"

namespace bs {

// A rotation. Left-handed: a positive angle turns clockwise seen from the tip of its axis, so a
// positive Y angle turns the bow to starboard and a positive X angle pitches the nose down.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  // Degrees, applied Z first, then X, then Y (roll, pitch, heading).
  static Quat Euler(float x, float y, float z);
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Looks along forward with the top toward up; identity for a zero forward.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat FromToRotation(Vec3 from, Vec3 to);
  // Turns from toward to by at most max_degrees, landing exactly on to when closer.
  static Quat RotateTowards(Quat from, Quat to, float max_degrees);
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  static Quat Lerp(Quat a, Quat b, float t);
  static Quat Inverse(Quat q);
  static Quat Normalize(Quat q);
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Degrees between two rotations, 0 for rotations that compare equal.
  static float Angle(Quat a, Quat b);

  // Euler angles each in 0..360, such that Euler(eulerAngles()) is this rotation.
  Vec3 eulerAngles() const;
  Quat normalized() const { return Normalize(*this); }
  // Angle in degrees and unit axis of this rotation.
  void ToAngleAxis(float& degrees, Vec3& axis) const;
};

// Applies b first, then a.
Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
// Same rotation when |dot| > 1 - 1e-6 (q and -q are one rotation).
bool operator==(Quat a, Quat b);
inline bool operator!=(Quat a, Quat b) {
  return !(a == b);
}

}  // namespace bs
