// What a World pays for the game's content at set-up: synthesizing every sound from scratch,
// giving a new World the sounds once they are shared, and building each catalogue ship with its
// art. Peer tests start many Worlds, so the per-World figures are the ones to keep small.

#include <benchmark/benchmark.h>

#include <string>

#include "content/ships/ship_designs.h"
#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_clips.h"
#include "engine/core/world.h"
#include "scenes/prefab_catalog.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

void BM_SynthesizeEverySound(benchmark::State& state) {
  for (auto _ : state) {
    for (const game_sounds::SoundInfo& info : game_sounds::Sounds()) {
      benchmark::DoNotOptimize(game_sounds::Synthesize(info.name));
    }
  }
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

void BM_RegisterGameSoundsInANewWorld(benchmark::State& state) {
  {
    World first;  // pays for the one synthesis of the process
    RegisterGameSounds(first);
  }
  for (auto _ : state) {
    World world;
    RegisterGameSounds(world);
    benchmark::DoNotOptimize(AudioClips::Of(world).Find(game_sounds::kSeaAmbience));
  }
}
BENCHMARK(BM_RegisterGameSoundsInANewWorld)->Unit(benchmark::kMillisecond);

// Every ship and its AI twin in one new World: the first of a kind builds its mesh.
void BM_BuildEveryShipInANewWorld(benchmark::State& state) {
  for (auto _ : state) {
    World world;
    RegisterGameLayers(world);
    RegisterPrefabs(world);
    for (const ShipDesign& design : ShipDesigns()) {
      benchmark::DoNotOptimize(world.prefabs().Instantiate(std::string(design.name)));
      benchmark::DoNotOptimize(world.prefabs().Instantiate("AI_" + std::string(design.name)));
    }
  }
}
BENCHMARK(BM_BuildEveryShipInANewWorld)->Unit(benchmark::kMillisecond);

// The same ships once more in a World that already drew them.
void BM_BuildEveryShipAgain(benchmark::State& state) {
  World world;
  RegisterGameLayers(world);
  RegisterPrefabs(world);
  for (auto _ : state) {
    for (const ShipDesign& design : ShipDesigns()) {
      GameObject* ship = world.prefabs().Instantiate(std::string(design.name));
      benchmark::DoNotOptimize(ship);
      world.Destroy(ship);
    }
    world.Step(World::kDefaultFrameTime);
  }
}
BENCHMARK(BM_BuildEveryShipAgain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
