#pragma once

#include "engine/core/transform.h"
#include "engine/math/vec3.h"

namespace bs {

// One frame of a ball's flight along its arc: the stretch it flew, in world space, for the line
// test that judges whether it hit anything on the way.
struct ArcStretch {
  Vec3 start;
  Vec3 end;
};

// The ball's place on its arc t seconds after launch, in the launch frame (z ahead, y up), for a
// muzzle speed and launch angle in radians.
Vec3 ArcPoint(float speed, float angle_rad, float t);

// Moves the visible ball to the arc point p and gives the stretch from the last point to p.
// last becomes p.
ArcStretch MoveAlongArc(const Transform& frame, Transform& ball, Vec3& last, const Vec3& p);

}  // namespace bs
