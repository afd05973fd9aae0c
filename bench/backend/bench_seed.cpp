/*
 * Fills a SQLite file or a PostgreSQL database with the same benchmark rows: per index one user,
 * one document and one score. Both routes first open the database through MakeSqlStorage for its
 * schema, then write over a second connection. PostgreSQL generates the rows inside the server,
 * while SQLite gets them from a C++ loop over prepared statements. Names and values are thus
 * computed in both C++ and SQL and must stay equal, because the load bench logs in by these names
 * and compares top scores.
 */
#include "bench/backend/bench_seed.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "backend/password_hasher.h"
#include "backend/storage/postgres_database.h"
#include "backend/storage/sqlite_database.h"
#include "backend/storage/storage.h"

namespace bs::backend::bench {
namespace {

// Row and done count as success too, so one check serves open, exec, prepare and step.
void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw std::runtime_error(std::string("seeding: ") + sqlite3_errmsg(db));
  }
}

}  // namespace

std::string BenchUserName(int index) {
  // The padding must match lpad in the PostgreSQL seeding: 42 gives bench-0000042 in both.
  char name[32];
  std::snprintf(name, sizeof name, "bench-%07d", index);
  return name;
}

// Spread over 0 .. 1000002 and easy to compute in SQL as well (see the PostgreSQL seeding).
std::int64_t BenchValue(int index) {
  // The product needs 64 bits: index 1 already gives 2654435761, and the remainder is 427799. The
  // modulus is prime, so indexes 0 to 1000002 all get different values.
  return (std::int64_t{index} * 2654435761) % 1000003;
}

void SeedBenchPostgres(const std::string& url, int count) {
  MakeSqlStorage(std::make_unique<PostgresDatabase>(url, 1));
  // Hashed once and shared by all users, so a million rows do not cost a million hashes.
  std::string hash = PasswordHasher(PasswordHasher::Limits::kMinimum).Hash(kBenchPassword);
  PostgresDatabase database(url, 1);
  database.Transaction([&](SqlConnection& c) {
    c.Execute("TRUNCATE sessions, documents, scores, saves, usage_events, users");
    // The series includes both ends, so it stops at count - 1; a count of 0 gives no rows.
    c.Run(
        "INSERT INTO users SELECT 'bench-' || lpad(g::text, 7, '0'), $2, '', 0 "
        "FROM generate_series(0, $1::int - 1) g",
        {std::int64_t{count}, hash});
    c.Run(
        "INSERT INTO documents (db, collection, owner, body, created_at_ms, updated_at_ms) "
        "SELECT 'USERDETAILS', 'UserName', 'bench-' || lpad(g::text, 7, '0'), "
        "'{\"displayName\":\"CAPTAIN' || g || '\",}', 0, 0 FROM generate_series(0, $1::int - 1) g",
        {std::int64_t{count}});
    c.Run(
        "INSERT INTO scores (board, period, user_name, value, reached_seq, created_at_ms, "
        "updated_at_ms) SELECT $2, 0, 'bench-' || lpad(g::text, 7, '0'), "
        "(g::bigint * 2654435761) % 1000003, g + 1, 0, 0 FROM generate_series(0, $1::int - 1) g",
        {std::int64_t{count}, std::string_view(kBenchBoard)});
  });
  // PostgreSQL refuses VACUUM inside a transaction block, so it comes after the Transaction call.
  database.Write([](SqlConnection& c) { c.Execute("VACUUM ANALYZE"); });
}

void SeedBenchDatabase(const std::string& path, int count) {
  // Opening through the storage brings the schema up to date.
  MakeSqlStorage(std::make_unique<SqliteDatabase>(path));
  std::string hash = PasswordHasher(PasswordHasher::Limits::kMinimum).Hash(kBenchPassword);
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db), db);
  // One transaction around all the rows spares a commit per insert.
  Check(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* user = nullptr;
  sqlite3_stmt* document = nullptr;
  sqlite3_stmt* score = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO users VALUES (?1, ?2, '', 0)", -1, &user, nullptr), db);
  Check(sqlite3_prepare_v2(db,
                           "INSERT INTO documents (db, collection, owner, body, created_at_ms, "
                           "updated_at_ms) VALUES ('USERDETAILS', 'UserName', ?1, ?2, 0, 0)",
                           -1, &document, nullptr),
        db);
  Check(sqlite3_prepare_v2(db,
                           "INSERT INTO scores (board, period, user_name, value, reached_seq, "
                           "created_at_ms, updated_at_ms) VALUES (?1, 0, ?2, ?3, ?4, 0, 0)",
                           -1, &score, nullptr),
        db);
  for (int i = 0; i < count; ++i) {
    std::string name = BenchUserName(i);
    std::string body = "{\"displayName\":\"CAPTAIN" + std::to_string(i) + "\",}";
    sqlite3_bind_text(user, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(user, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(user), db);
    sqlite3_reset(user);
    sqlite3_bind_text(document, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(document, 2, body.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(document), db);
    sqlite3_reset(document);
    sqlite3_bind_text(score, 1, kBenchBoard, -1, SQLITE_STATIC);
    sqlite3_bind_text(score, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(score, 3, BenchValue(i));
    sqlite3_bind_int64(score, 4, i + 1);
    Check(sqlite3_step(score), db);
    sqlite3_reset(score);
  }
  // A statement left open would make sqlite3_close fail as busy.
  sqlite3_finalize(user);
  sqlite3_finalize(document);
  sqlite3_finalize(score);
  // The checkpoint has to follow the commit: in WAL mode it copies the log into the database file
  // and truncates it.
  Check(sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

}  // namespace bs::backend::bench
