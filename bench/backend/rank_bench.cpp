/*
 * Measures the scoreboard code in-process, without a network: looking up a rank, reading the top
 * ten and saving a score. The benchmarks share one seeded database and its loaded boards, built on
 * first use, so the saves change what later benchmarks see.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "backend/scoreboards.h"
#include "backend/storage/sqlite_database.h"
#include "bench/backend/bench_seed.h"

namespace bs::backend::bench {
namespace {

constexpr int kScores = 1'000'000;

// One board of a million scores, seeded once for every benchmark of this program.
struct MillionScores {
  MillionScores() {
    path = (std::filesystem::temp_directory_path() / "broadside-rank-bench.db").string();
    // SQLite keeps its log and shared memory beside the database; stale ones must go with it, or
    // old rows could clash with the seeding.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    SeedBenchDatabase(path, kScores);
    storage = MakeSqlStorage(std::make_unique<SqliteDatabase>(path));
    boards = std::make_unique<Scoreboards>(*storage);
    boards->Load();
  }
  ~MillionScores() {
    // The boards were built on the storage, so they go first; the files follow once both are
    // closed.
    boards.reset();
    storage.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  }
  std::string path;
  std::unique_ptr<Storage> storage;
  std::unique_ptr<Scoreboards> boards;
};

MillionScores& Data() {
  static MillionScores data;
  return data;
}

void BM_RankOfAUserAmongAMillion(benchmark::State& state) {
  // Fetched before the loop, which keeps the seeding out of the timings.
  Scoreboards& boards = *Data().boards;
  std::uint64_t i = 1;
  for (auto _ : state) {
    i = i * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift leaves 31 bits, so the user index fits an int.
    auto rank = boards.RankOf(kBenchBoard, 0, BenchUserName(static_cast<int>((i >> 33) % kScores)));
    benchmark::DoNotOptimize(rank);
  }
}
BENCHMARK(BM_RankOfAUserAmongAMillion);

void BM_TopTenOfAMillion(benchmark::State& state) {
  Scoreboards& boards = *Data().boards;
  for (auto _ : state) {
    auto top = boards.Top(kBenchBoard, 0, 10);
    benchmark::DoNotOptimize(top);
  }
}
BENCHMARK(BM_TopTenOfAMillion);

// A save that moves a score: the SQLite write (WAL, synchronous=NORMAL) and the re-ordering.
void BM_SaveScoreOnAMillion(benchmark::State& state) {
  Scoreboards& boards = *Data().boards;
  std::uint64_t i = 7;
  std::int64_t now = 1773532800000;
  for (auto _ : state) {
    // User and score come from different shifts of one random number.
    i = i * 6364136223846793005ULL + 1442695040888963407ULL;
    auto saved = boards.Save(kBenchBoard, BenchUserName(static_cast<int>((i >> 33) % kScores)),
                             static_cast<std::int64_t>((i >> 13) % 1'000'000), now);
    benchmark::DoNotOptimize(saved);
  }
}
BENCHMARK(BM_SaveScoreOnAMillion);

}  // namespace
}  // namespace bs::backend::bench

BENCHMARK_MAIN();
