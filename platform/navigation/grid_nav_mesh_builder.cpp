// A build without Recast and Detour (the browser page, which cannot link them): the engine's own
// grid path finder bakes the scene's navigation mesh.

#include "engine/navigation/grid_nav_mesh.h"
#include "engine/navigation/nav_mesh_builder.h"

namespace bs {

std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                                      Log& log) {
  return BuildGridNavMesh(geometry, settings, log);
}

}  // namespace bs
