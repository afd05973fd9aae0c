#include <benchmark/benchmark.h>

#include <memory>

#include "bench/navigation/last_level.h"
#include "engine/navigation/grid_nav_mesh.h"
#include "engine/navigation/nav_mesh_builder.h"

namespace bs {
namespace {

using navbench::LastLevel;
using navbench::Length;

LastLevel& Level() {
  static LastLevel level;
  return level;
}

void Bake(benchmark::State& state, NavMeshBuild build) {
  LastLevel& level = Level();
  for (auto _ : state) {
    std::unique_ptr<NavMesh> mesh = build(level.geometry, {}, level.world.log());
    benchmark::DoNotOptimize(mesh);
  }
}

// One query per iteration, the islands in turn. A new search each time: the start moves by a
// few metres between queries, as a fresh chase starts. The same way again: the chasing ship
// that asks every frame from where it was a frame ago.
void AroundAnIsland(benchmark::State& state, NavMeshBuild build, bool new_search) {
  LastLevel& level = Level();
  const std::unique_ptr<NavMesh> mesh = build(level.geometry, {}, level.world.log());
  if (mesh == nullptr || level.crossings.empty()) {
    state.SkipWithError("the level gave no navigation mesh or no islands");
    return;
  }
  std::size_t query = 0;
  NavPath path;
  float metres = 0.0f;
  int complete = 0;
  for (auto _ : state) {
    const auto& [from, to] = level.crossings[query % level.crossings.size()];
    const float shift =
        new_search ? 3.0f * static_cast<float>(query / level.crossings.size() % 13) : 0.0f;
    ++query;
    benchmark::DoNotOptimize(mesh->FindPath(from + Vec3{shift - 18.0f, 0, 0}, to, path));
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
BENCHMARK_CAPTURE(AroundAnIsland, builds_own_new_search, BuildNavMesh, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AroundAnIsland, grid_new_search, BuildGridNavMesh, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AroundAnIsland, builds_own_same_way, BuildNavMesh, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AroundAnIsland, grid_same_way, BuildGridNavMesh, false)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
