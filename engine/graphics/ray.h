#pragma once

#include "engine/math/vec3.h"

namespace bs {

// A half line from origin along a unit direction, as cameras cast them through the screen and
// physics ray tests take them (Raycast(ray.origin, ray.direction)).
struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::forward();

  Ray() = default;
  // The direction is made unit length; a zero direction stays zero.
  Ray(Vec3 ray_origin, Vec3 ray_direction)
      : origin(ray_origin), direction(ray_direction.normalized()) {}

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace bs
