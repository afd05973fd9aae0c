#include "game/weapons/ball_arc.h"

#include <cmath>

#include "engine/math/matrix4.h"

namespace bs {

namespace {
constexpr float kGravity = 10.0f;
}  // namespace

Vec3 ArcPoint(float speed, float angle_rad, float t) {
  return {0.0f, speed * t * std::sin(angle_rad) - 0.5f * kGravity * t * t,
          speed * t * std::cos(angle_rad)};
}

ArcStretch MoveAlongArc(const Transform& frame, Transform& ball, Vec3& last, const Vec3& p) {
  ArcStretch stretch;
  if (ball.parent() == &frame) {
    // Both ends of this frame's stretch from one world matrix of the ball object.
    const Matrix4 to_world = frame.localToWorldMatrix();
    stretch.start = to_world.MultiplyPoint3x4(last);
    ball.SetLocalPosition(p);
    stretch.end = to_world.MultiplyPoint3x4(p);
  } else {
    stretch.start = frame.TransformPoint(last);
    ball.SetLocalPosition(p);
    stretch.end = ball.position();
  }
  last = p;
  return stretch;
}

}  // namespace bs
