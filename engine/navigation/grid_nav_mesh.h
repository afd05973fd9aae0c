#pragma once

#include <memory>

#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"

namespace bs {

class Log;

// Our own path finder, plain C++ so that it builds wherever the game does (the browser page
// too): the sea as a grid of open and closed cells (SeaGrid), the cheapest way over open cells
// by A*, and that way pulled straight between the corners where it must bend around land. Null,
// with a log line saying why, when the geometry gives nothing to sail on.
std::unique_ptr<NavMesh> BuildGridNavMesh(const NavGeometry& geometry,
                                          const NavBuildSettings& settings, Log& log);

}  // namespace bs
