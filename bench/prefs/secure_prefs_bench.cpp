// One scrambled read or write costs a key digest, a fresh cipher and, for a write on the file
// store, a full rewrite of the preference file with its flushes. The store holds as many entries
// as a player's device does after a while, so the file rewrite is of a realistic size.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/preferences.h"
#include "game/data/secure_prefs.h"
#include "platform/prefs/file_preference_backend.h"

namespace bs {
namespace {

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() /
         ("broadside_prefs_bench_" + std::to_string(::getpid()));
}

// A World whose store is in memory or a preference file, filled like a played device.
class BenchWorld {
 public:
  explicit BenchWorld(bool on_file) {
    std::unique_ptr<PreferenceBackend> backend;
    if (on_file) {
      std::filesystem::remove_all(BenchFolder());
      backend = std::make_unique<FilePreferenceBackend>(BenchFolder());
    } else {
      backend = std::make_unique<MemoryPreferenceBackend>();
    }
    world_.AddSystem<Preferences>(std::move(backend), world_.log());
    for (int i = 0; i < 40; ++i) SecurePrefs::SetInt(world_, "key" + std::to_string(i), i * 1000);
    for (int i = 0; i < 10; ++i) Preferences::Of(world_).SetInt("ship" + std::to_string(i), 1);
    SecurePrefs::SetInt(world_, "ZLATO", 35000);
  }
  ~BenchWorld() { std::filesystem::remove_all(BenchFolder()); }
  World& world() { return world_; }

 private:
  World world_;
};

void Read(benchmark::State& state, bool on_file) {
  BenchWorld bench(on_file);
  for (auto _ : state) benchmark::DoNotOptimize(SecurePrefs::GetInt(bench.world(), "ZLATO", 0));
}

void Write(benchmark::State& state, bool on_file) {
  BenchWorld bench(on_file);
  int gold = 0;
  // A new value each time: rewriting the same value is skipped by the store.
  for (auto _ : state) SecurePrefs::SetInt(bench.world(), "ZLATO", ++gold);
}

void BM_SecurePrefsReadMemory(benchmark::State& state) {
  Read(state, false);
}
void BM_SecurePrefsWriteMemory(benchmark::State& state) {
  Write(state, false);
}
void BM_SecurePrefsReadFile(benchmark::State& state) {
  Read(state, true);
}
void BM_SecurePrefsWriteFile(benchmark::State& state) {
  Write(state, true);
}

BENCHMARK(BM_SecurePrefsReadMemory);
BENCHMARK(BM_SecurePrefsWriteMemory);
BENCHMARK(BM_SecurePrefsReadFile);
BENCHMARK(BM_SecurePrefsWriteFile);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
