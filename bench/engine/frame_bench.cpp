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

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
