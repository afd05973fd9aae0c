#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

// World-space shapes and the exact tests between them that colliders are built on. Everything
// here is analytic: a ray or segment is tested in one piece, never in steps, so a fast ball cannot
// skip a thin plank.
namespace bs::physics {

struct Aabb {
  Vec3 min;
  Vec3 max;

  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
           min.z <= o.max.z && max.z >= o.min.z;
  }
  void Grow(Vec3 p) {
    min = Vec3::Min(min, p);
    max = Vec3::Max(max, p);
  }
};

// A box turned by its object: center, three unit axes and the half size along each.
struct OrientedBox {
  Vec3 center;
  Vec3 axis[3];
  float half[3];

  Aabb Bounds() const;
  Vec3 Corner(int index) const;
};

struct Sphere {
  Vec3 center;
  float radius;
};

// The sea: everything below the surface through point, whose normal points up out of the water.
struct HalfSpace {
  Vec3 point;
  Vec3 normal;
};

struct Triangle {
  Vec3 a;
  Vec3 b;
  Vec3 c;
};

// Where a ray first meets a shape: the distance along the (unit) direction and the surface normal
// facing the ray.
struct RayHitInfo {
  float distance;
  Vec3 normal;
};

// How two shapes touch: move the first one by normal * depth to part them; point lies where they
// meet.
struct ContactInfo {
  Vec3 normal;
  float depth;
  Vec3 point;
};

// Ray tests take a unit direction and hit nothing farther than max_distance. A ray that starts
// inside a box, a sphere or below the sea does not hit that shape, so a shot fired from within a
// hull or from under water is not stopped at its muzzle.
bool RayBox(Vec3 origin, Vec3 direction, float max_distance, const OrientedBox& box,
            RayHitInfo& hit);
bool RaySphere(Vec3 origin, Vec3 direction, float max_distance, const Sphere& sphere,
               RayHitInfo& hit);
bool RayHalfSpace(Vec3 origin, Vec3 direction, float max_distance, const HalfSpace& sea,
                  RayHitInfo& hit);
// Both faces of a triangle are solid; the normal is turned toward the ray's origin.
bool RayTriangle(Vec3 origin, Vec3 direction, float max_distance, const Triangle& triangle,
                 RayHitInfo& hit);
// Slab test of a ray given by its origin and the reciprocal of its direction.
bool RayAabb(Vec3 origin, Vec3 inverse_direction, float max_distance, const Aabb& box);

// Contact tests: true when the shapes overlap or touch; the contact pushes the first shape out of
// the second.
bool ContactSphereSphere(const Sphere& a, const Sphere& b, ContactInfo& contact);
bool ContactSphereBox(const Sphere& a, const OrientedBox& b, ContactInfo& contact);
bool ContactSphereHalfSpace(const Sphere& a, const HalfSpace& b, ContactInfo& contact);
bool ContactSphereTriangle(const Sphere& a, const Triangle& b, ContactInfo& contact);
bool ContactBoxBox(const OrientedBox& a, const OrientedBox& b, ContactInfo& contact);
bool ContactBoxHalfSpace(const OrientedBox& a, const HalfSpace& b, ContactInfo& contact);
bool ContactBoxTriangle(const OrientedBox& a, const Triangle& b, ContactInfo& contact);

// Point of the triangle nearest to p.
Vec3 ClosestPointOnTriangle(Vec3 p, const Triangle& triangle);
// Point of the box nearest to p (p itself when inside).
Vec3 ClosestPointOnBox(Vec3 p, const OrientedBox& box);

// A contact seen from the other shape: the same point, the opposite push.
inline ContactInfo Flipped(const ContactInfo& contact) {
  return {-contact.normal, contact.depth, contact.point};
}

}  // namespace bs::physics
