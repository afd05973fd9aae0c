#pragma once
// The path finders that the navigation tests run against: the build's own (Recast and Detour in
// the native build) and the engine's grid path finder, which the browser page uses.

#include <ostream>
#include <string>

#include "engine/navigation/grid_nav_mesh.h"
#include "engine/navigation/nav_mesh_builder.h"

namespace bs::testsupport {

struct PathFinder {
  const char* name;
  NavMeshBuild build;
};

inline const PathFinder kPathFinders[] = {{"BuildsOwn", BuildNavMesh}, {"Grid", BuildGridNavMesh}};

inline std::string PathFinderName(const PathFinder& finder) {
  return finder.name;
}

// So that a test's parameter prints as the path finder's name.
inline void PrintTo(const PathFinder& finder, std::ostream* out) {
  *out << finder.name;
}

}  // namespace bs::testsupport
