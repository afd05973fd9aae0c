#pragma once

#include <vector>

#include "engine/core/layers.h"
#include "engine/math/vec3.h"

namespace bs {

class World;

// What a navigation mesh is baked from: the open water of a level (a rectangle on the sea's
// surface) and the solid things in it that ships must sail around, as world-space triangles.
struct NavGeometry {
  // The sailable rectangle, corners on the sea surface (min.y = max.y = the sea's height).
  Vec3 area_min;
  Vec3 area_max;
  std::vector<Vec3> obstacle_vertices;
  // Three indices into obstacle_vertices per triangle.
  std::vector<int> obstacle_triangles;

  void AddTriangle(Vec3 a, Vec3 b, Vec3 c);
};

// The rectangle from corner a to corner c of the sea at the given height, with the solid
// colliders of the given layers (islands, rocks) on active objects as its obstacles. Triggers
// and the sea's own plane are left out.
NavGeometry CollectNavGeometry(const World& world, Vec3 area_min, Vec3 area_max, float sea_height,
                               LayerMask obstacle_layers);

}  // namespace bs
