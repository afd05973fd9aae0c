#pragma once

#include <memory>

#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"

namespace bs {

class Log;

// Bakes a navigation mesh with the path finder of this build (the platform layer provides it).
// Null, with a log line saying why, when the geometry gives nothing to sail on or the build has
// no path finder.
std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                                      Log& log);

// A path finder's bake: BuildNavMesh, or one path finder by name (BuildGridNavMesh).
using NavMeshBuild = std::unique_ptr<NavMesh> (*)(const NavGeometry&, const NavBuildSettings&,
                                                  Log&);

}  // namespace bs
