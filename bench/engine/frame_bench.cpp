#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace bs {
namespace {

// A ship-like script: sails forward each frame and keeps a routine ticking.
class Sailor : public Component {
 public:
  void Start() override { StartRoutine("tick", Tick()); }
  void Update() override {
    transform().Translate(Vec3::forward() * (speed * world().time().deltaTime()));
  }
  Routine Tick() {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  }
  float speed = 5.0f;
  long ticks = 0;
};

// One World frame (at 60 frames a second) with N active objects, each with an updating
// component and a running routine.
void BM_WorldFrame(benchmark::State& state) {
  World world;
  for (int i = 0; i < state.range(0); ++i) {
    world.CreateObject("Ship " + std::to_string(i))->AddComponent<Sailor>();
  }
  world.Step(World::kDefaultFrameTime);
  for (auto _ : state) world.Step(World::kDefaultFrameTime);
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WorldFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

// Loading a scene of N such objects over another one: tears the old objects down (their
// routines stopped) and builds and wakes the new ones.
void BM_SceneLoad(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  world.scenes().Register("Fleet", 0, [count](World& w) {
    for (int i = 0; i < count; ++i) {
      w.CreateObject("Ship " + std::to_string(i))->AddComponent<Sailor>();
    }
  });
  world.scenes().LoadScene("Fleet");
  world.Step(World::kDefaultFrameTime);
  for (auto _ : state) {
    world.scenes().LoadScene("Fleet");
    world.Step(World::kDefaultFrameTime);
  }
  state.counters["objects"] = static_cast<double>(count);
}
BENCHMARK(BM_SceneLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
