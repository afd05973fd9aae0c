// The page's path finder (the grid one) on the campaign's largest level, timed in the browser:
// its bake, a new search around an island, and the same way asked again as a chasing ship does
// every frame. bench/web/navigation_figures.mjs runs it in headless Chromium; the native figures
// of both path finders are bench/navigation's.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/navigation/last_level.h"
#include "engine/navigation/grid_nav_mesh.h"

namespace bs {
namespace {

using Clock = std::chrono::steady_clock;

// The median of the runs' times in microseconds, each run doing `each` queries.
double MedianMicroseconds(int runs, int each, const std::function<void()>& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    for (int i = 0; i < each; ++i) work();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / each);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace
}  // namespace bs

int main() {
  using namespace bs;
  navbench::LastLevel level;
  std::unique_ptr<NavMesh> mesh;
  const double bake = MedianMicroseconds(
      5, 1, [&] { mesh = BuildGridNavMesh(level.geometry, {}, level.world.log()); });
  if (mesh == nullptr || level.crossings.empty()) {
    std::printf("navigation: the level gave no navigation mesh or no islands\n");
    return 1;
  }
  NavPath path;
  std::size_t query = 0;
  float metres = 0.0f;
  int paths = 0;
  const auto ask = [&](bool new_search) {
    const auto& [from, to] = level.crossings[query % level.crossings.size()];
    const float shift =
        new_search ? 3.0f * static_cast<float>(query / level.crossings.size() % 13) : 0.0f;
    ++query;
    mesh->FindPath(from + Vec3{shift - 18.0f, 0, 0}, to, path);
    metres += navbench::Length(path);
    ++paths;
  };
  const double fresh = MedianMicroseconds(9, 91, [&] { ask(true); });
  const double again = MedianMicroseconds(9, 91, [&] { ask(false); });
  std::printf(
      "navigation: grid bake %.1f ms; around an island, new search %.1f us, same way %.1f us;"
      " mean path %.0f m over %zu islands\n",
      bake / 1000.0, fresh, again, metres / static_cast<float>(paths), level.crossings.size());
  return 0;
}
