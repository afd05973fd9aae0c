#pragma once

#include "engine/math/vec3.h"

namespace bs {

// An axis-aligned box given by its centre and half-extents, as meshes and renderers report
// their size.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  Bounds() = default;
  Bounds(Vec3 box_center, Vec3 size) : center(box_center), extents(size * 0.5f) {}

  static Bounds MinMax(Vec3 min, Vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }

  // Grows the box to hold the point.
  void Encapsulate(Vec3 point) { *this = MinMax(Vec3::Min(min(), point), Vec3::Max(max(), point)); }
  void Encapsulate(const Bounds& other) {
    *this = MinMax(Vec3::Min(min(), other.min()), Vec3::Max(max(), other.max()));
  }
  // Faces included.
  bool Contains(Vec3 p) const {
    Vec3 lo = min();
    Vec3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
};

}  // namespace bs
