#pragma once

#include <memory>
#include <utility>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/math/vec3.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_builder.h"

namespace bs {

// The mesh that the agents of the running scene find their paths on: a scene service, so that
// it goes with its scene.
class SceneNavMesh {
 public:
  explicit SceneNavMesh(std::unique_ptr<NavMesh> mesh) : mesh_(std::move(mesh)) {}
  const NavMesh* mesh() const { return mesh_.get(); }

 private:
  std::unique_ptr<NavMesh> mesh_;
};

// Bakes the mesh of the scene being built from the sea rectangle and the solid colliders of the
// obstacle layers with the build's path finder (or the one given), and provides it; false when
// nothing could be baked (agents then hold their places and say so). Inline, so that the
// platform's path finder is linked by the game that bakes, not by the engine.
inline bool BakeSceneNavMesh(World& world, Vec3 area_min, Vec3 area_max, float sea_height,
                             LayerMask obstacle_layers, const NavBuildSettings& settings = {},
                             NavMeshBuild build = BuildNavMesh) {
  const NavGeometry geometry =
      CollectNavGeometry(world, area_min, area_max, sea_height, obstacle_layers);
  std::unique_ptr<NavMesh> mesh = build(geometry, settings, world.log());
  if (mesh == nullptr) return false;
  world.services().Emplace<SceneNavMesh>(std::move(mesh));
  return true;
}

}  // namespace bs
