/*
 * Builds, blends, converts and applies rotations held as quaternions. Most builders and blends end
 * in Normalize, because rotating a vector and comparing two rotations both expect unit length.
 * Since q and -q are one rotation, the comparisons take the absolute dot and the blends flip the
 * sign of one side to turn the short way. Input without a direction, such as a zero axis, gives
 * identity. Much of the trigonometry runs in double and is narrowed to float at the end.
 */
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

namespace bs {
namespace {

// The dot is the cosine of half the angle between two rotations, so this margin treats those
// within about 0.16 degrees as equal.
constexpr float kEqualDotEpsilon = 1e-6f;

bool IsEqualUsingDot(float dot) {
  return dot > 1.0f - kEqualDotEpsilon;
}

// Rotation whose matrix has the given columns (right, up, forward), all unit and orthogonal.
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  double m00 = r.x, m01 = u.x, m02 = f.x;
  double m10 = r.y, m11 = u.y, m12 = f.y;
  double m20 = r.z, m21 = u.z, m22 = f.z;
  double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  // Each branch divides by four times one component, and the tests pick a component that is not
  // near zero. For identity the trace is 3, so s = 4 and qw = 1.
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    // A half turn about X has m00 = 1 and m11 = m22 = -1: the trace is -1, s = 4 and qx = 1, where
    // the branch above would divide by zero.
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quat::Normalize({static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                          static_cast<float>(qw)});
}

float WrapDegrees(double radians) {
  double degrees = radians * (180.0 / 3.14159265358979323846);
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  float result = static_cast<float>(degrees);
  // A tiny negative angle plus 360 can round up to 360 as a float; it becomes 0 to keep the result
  // below 360.
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quat Quat::Euler(float x, float y, float z) {
  // Pi / 360 turns degrees straight into half the angle in radians, which is what a quaternion
  // holds.
  double hx = x * (3.14159265358979323846 / 360.0);
  double hy = y * (3.14159265358979323846 / 360.0);
  double hz = z * (3.14159265358979323846 / 360.0);
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz: roll first, then pitch, then heading.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return Identity();
  double half = degrees * (3.14159265358979323846 / 360.0);
  float s = static_cast<float>(std::sin(half));
  return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return Identity();
  // Up cross forward is right in these left-handed axes: Y cross Z gives X.
  Vec3 r = Vec3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) {
    // Looking straight along up: any top will do; keep the turn from forward the shortest.
    return FromToRotation(Vec3::forward(), f);
  }
  // Recomputed from the other two, because the up passed in need not be perpendicular to forward,
  // while FromBasis needs it to be.
  Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized();
  Vec3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return Identity();
  float d = Vec3::Dot(a, b);
  // For opposite directions the cross product and 1 + d both vanish, leaving no axis. Any axis
  // perpendicular to a serves for the half turn; the second cross covers a lying along X.
  if (d < -0.999999f) {
    Vec3 axis = Vec3::Cross(Vec3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which normalise to the
  // sine and cosine of half the angle. At 90 degrees both are 1, giving 0.7071 each.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quat::Angle(Quat a, Quat b) {
  // Rounding can push the dot of two unit quaternions above 1, where acos gives NaN.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return IsEqualUsingDot(d) ? 0.0f : std::acos(d) * 2.0f * Mathf::kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float max_degrees) {
  float angle = Angle(from, to);
  // Also keeps the division below from dividing by zero. With 90 degrees to go and a limit of 30,
  // the blend runs at t = 1/3.
  if (angle == 0.0f) return to;
  if (max_degrees >= angle) return to;
  return SlerpUnclamped(from, to, max_degrees / angle);
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  double d = Dot(a, b);
  double sign = 1.0;
  // A negative dot means b is stored on the far side; negating its weight takes the shorter arc.
  if (d < 0.0) {
    d = -d;
    sign = -1.0;
  }
  double wa, wb;
  // So close together, sin(theta) nears zero and the division loses accuracy, while straight
  // weights differ little from the arc.
  if (d > 0.9995) {
    wa = 1.0 - t;
    wb = t * sign;
  } else {
    double theta = std::acos(d);
    double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s * sign;
  }
  return Normalize(
      {static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
       static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)});
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Mathf::Clamp01(t);
  // Takes the short way as SlerpUnclamped does, but with linear weights, so the turning speed is
  // not quite even over t.
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  float u = 1.0f - t;
  return Normalize({u * a.x + t * sign * b.x, u * a.y + t * sign * b.y, u * a.z + t * sign * b.z,
                    u * a.w + t * sign * b.w});
}

Quat Quat::Inverse(Quat q) {
  float n = Dot(q, q);
  if (n == 0.0f) return Identity();
  // Dividing by the squared length makes this the true inverse for a q that is not of unit length
  // too.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Quat::Normalize(Quat q) {
  float m = std::sqrt(Dot(q, q));
  // Too short to hold a rotation, and dividing by m could blow up.
  if (m < Mathf::kEpsilon) return Identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Vec3 Quat::eulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  double n = qx * qx + qy * qy + qz * qz + qw * qw;
  if (n == 0.0) return Vec3::zero();
  // Dividing by the squared length here lets the entries come out right without normalising first.
  double s = 2.0 / n;
  // Rotation matrix entries used by the Z-X-Y decomposition.
  double m00 = 1.0 - s * (qy * qy + qz * qz);
  double m02 = s * (qx * qz + qw * qy);
  double m10 = s * (qx * qy + qw * qz);
  double m11 = 1.0 - s * (qx * qx + qz * qz);
  double m12 = s * (qy * qz - qw * qx);
  double m20 = s * (qx * qz - qw * qy);
  double m22 = 1.0 - s * (qx * qx + qy * qy);
  // m12 is -sin(pitch); the clamp keeps rounding from taking asin out of its range. Pitch lies in
  // -90..90 before wrapping, so -10 comes out as 350.
  double sin_x = std::clamp(-m12, -1.0, 1.0);
  double ex = std::asin(sin_x);
  double ey, ez;
  // Near the poles the four entries used here all shrink with cos(pitch), and atan2 would return
  // noise.
  if (std::fabs(sin_x) < 0.9999995) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Pointing straight up or down: heading and roll are one; put it all in the heading.
    ey = std::atan2(-m20, m00);
    ez = 0.0;
  }
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
  Quat q = Normalize(*this);
  // Choosing the form with w >= 0 keeps the angle in 0..180; a turn of 270 degrees comes out as 90
  // about the opposite axis.
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  double s = std::sqrt(std::max(0.0, 1.0 - static_cast<double>(q.w) * q.w));
  degrees = static_cast<float>(2.0 * std::acos(std::min(1.0, static_cast<double>(q.w))) *
                               (180.0 / 3.14159265358979323846));
  // With almost no turn the axis is undefined, so X stands in to keep it of unit length.
  axis = s < 1e-6 ? Vec3::right()
                  : Vec3{static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                         static_cast<float>(q.z / s)};
}

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
  // This is the rotation matrix of q written out, and it holds only for a unit q.
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

bool operator==(Quat a, Quat b) {
  return IsEqualUsingDot(std::fabs(Quat::Dot(a, b)));
}

}  // namespace bs
