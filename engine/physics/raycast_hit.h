#pragma once

#include "engine/core/layers.h"
#include "engine/math/vec3.h"

namespace bs {

class Collider;
class Rigidbody;
class Transform;

// Every layer but "Ignore Raycast" (layer 2): what a ray test meets unless told otherwise.
inline constexpr LayerMask kDefaultRaycastLayers = kEverythingMask & ~LayerBit(2);

// Whether ray and overlap tests meet trigger volumes (checkpoints, sensing zones) or pass
// through them.
enum class QueryTriggers { kCollide, kIgnore };

// Where a ray or line test met a collider: the point, the surface normal facing the ray, the
// distance from the ray's origin and the collider itself.
struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;

  Transform& transform() const;
  // The body the hit collider moves with, if any.
  Rigidbody* rigidbody() const;
};

}  // namespace bs
