#pragma once

#include <cstdint>
#include <string>

namespace bs::backend::bench {

inline constexpr const char* kBenchPassword = "bench-password";
inline constexpr const char* kBenchBoard = "W2026";

std::string BenchUserName(int index);
// The score of user `index` in the seeded data: the same numbers go to both servers.
std::int64_t BenchValue(int index);

// Makes (or refills) a SQLite backend database with `count` users, each with a display-name
// document and one score on the bench board.
void SeedBenchDatabase(const std::string& path, int count);
// The same data in a PostgreSQL database (its tables emptied first).
void SeedBenchPostgres(const std::string& url, int count);

}  // namespace bs::backend::bench
