#pragma once

#include <optional>
#include <vector>

#include "engine/math/vec3.h"

namespace bs {

// A path over a navigation mesh: the corners to sail through, the first being the start. A
// partial path ends at the reachable point nearest to a goal that cannot be reached.
struct NavPath {
  std::vector<Vec3> corners;
  bool complete = false;
};

// The sailable part of a level, baked from its NavGeometry, that agents find their paths on.
class NavMesh {
 public:
  virtual ~NavMesh() = default;
  // False (and no path) when the start is nowhere near the mesh.
  virtual bool FindPath(Vec3 from, Vec3 to, NavPath& path) const = 0;
  // The point of the mesh nearest to p, if any lies near it.
  virtual std::optional<Vec3> NearestPoint(Vec3 p) const = 0;
};

// How fine the mesh is and how much room an agent needs: obstacles are grown by the agent's
// radius, so that a path keeps its centre that far from every shore.
struct NavBuildSettings {
  float agent_radius = 10.0f;
  float agent_height = 4.0f;
  // The largest step an agent climbs (swells of the sea surface).
  float max_climb = 1.0f;
  // How deep a keel goes: a shelf of land under the water, less deep than this, is land too.
  float draft = 3.0f;
  // Size of one cell of the sea's grid, across and up.
  float cell_size = 2.0f;
  float cell_height = 0.5f;
};

}  // namespace bs
