#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/levels/campaign_levels.h"
#include "engine/core/world.h"
#include "engine/navigation/grid_nav_mesh.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/physics/physics_world.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

// The campaign's tenth level, whose seven islands are the most, on the level scene's sea.
struct LastLevel {
  World world;
  NavGeometry geometry;
  std::vector<std::pair<Vec3, Vec3>> crossings;

  LastLevel() {
    RegisterGameLayers(world);
    PhysicsWorld::Of(world);
    const content::CampaignLevels campaign = content::BuildCampaignLevels(world);
    GameObject* level = campaign.levels.back().get();
    level->SetActive(true);
    geometry = CollectNavGeometry(world, {-600, 0, -600}, {600, 0, 600}, 0.0f,
                                  world.layers().GetMask({"Mountain"}));
    // From well before each island to well behind it: the straight way runs over land.
    for (const Transform* child : level->transform().children()) {
      if (child->gameObject().tag() != "Mountain") continue;
      const Vec3 at = child->position();
      crossings.push_back({at + Vec3{0, 0, -110}, at + Vec3{0, 0, 110}});
    }
  }
};

LastLevel& Level() {
  static LastLevel level;
  return level;
}

float Length(const NavPath& path) {
  float length = 0.0f;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    length += Vec3::Distance(path.corners[i - 1], path.corners[i]);
  }
  return length;
}

void Bake(benchmark::State& state, NavMeshBuild build) {
  LastLevel& level = Level();
  for (auto _ : state) {
    std::unique_ptr<NavMesh> mesh = build(level.geometry, {}, level.world.log());
    benchmark::DoNotOptimize(mesh);
  }
}

void AroundAnIsland(benchmark::State& state, NavMeshBuild build) {
  LastLevel& level = Level();
  const std::unique_ptr<NavMesh> mesh = build(level.geometry, {}, level.world.log());
  if (mesh == nullptr || level.crossings.empty()) {
    state.SkipWithError("the level gave no navigation mesh or no islands");
    return;
  }
  std::size_t next = 0;
  NavPath path;
  float metres = 0.0f;
  int complete = 0;
  for (auto _ : state) {
    const auto& [from, to] = level.crossings[next];
    next = (next + 1) % level.crossings.size();
    benchmark::DoNotOptimize(mesh->FindPath(from, to, path));
    metres += Length(path);
    complete += path.complete ? 1 : 0;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["path_m"] = static_cast<double>(metres) / runs;
  state.counters["complete"] = complete / runs;
  state.counters["islands"] = static_cast<double>(level.crossings.size());
}

BENCHMARK_CAPTURE(Bake, builds_own, BuildNavMesh)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Bake, grid, BuildGridNavMesh)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AroundAnIsland, builds_own, BuildNavMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AroundAnIsland, grid, BuildGridNavMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
