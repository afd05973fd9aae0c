// A build without a path finder (one whose platform has none yet): every bake says so, and the
// scene's agents hold their places.

#include "engine/log/log.h"
#include "engine/navigation/nav_mesh_builder.h"

namespace bs {

std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& /*geometry*/,
                                      const NavBuildSettings& /*settings*/, Log& log) {
  log.Warn("navigation: this build has no path finder; ships and creatures hold their places");
  return nullptr;
}

}  // namespace bs
