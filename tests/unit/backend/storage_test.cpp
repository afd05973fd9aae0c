#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <random>
#include <thread>

#include "backend/storage/migrations.h"
#include "backend/storage/postgres_database.h"
#include "backend/storage/sqlite_database.h"
#include "backend/storage/storage.h"

namespace bs::backend {
namespace {

class BackendStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::path(::testing::TempDir()) /
             ("storage-" + std::to_string(std::random_device{}()) + ".db"))
                .string();
  }
  void TearDown() override {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
  }
  std::unique_ptr<Storage> Open() {
    return MakeSqlStorage(std::make_unique<SqliteDatabase>(path_));
  }
  std::string path_;
};

TEST_F(BackendStorageTest, MigrationsRunOnceInOrderAndAnOlderSchemaIsBroughtUpToDate) {
  {
    // A database made by a server that knew only the first step.
    SqliteDatabase database(path_);
    std::vector<Migration> steps = SchemaMigrations(SqlDialect::kSqlite);
    database.Transaction([&](SqlConnection& c) {
      c.Execute("CREATE TABLE schema_version (version INTEGER NOT NULL)");
      for (const std::string& statement : steps[0].statements) {
        c.Execute(statement);
      }
      c.Execute("INSERT INTO schema_version VALUES (1)");
      c.Execute("INSERT INTO users VALUES ('captain', 'hash', '', 0)");
    });
  }
  const int latest = SchemaMigrations(SqlDialect::kSqlite).back().version;
  std::unique_ptr<Storage> storage = Open();
  EXPECT_EQ(storage->SchemaVersion(), latest);
  EXPECT_TRUE(storage->FindUser("captain").has_value());
  storage->InsertEvent("TutorialOver", "{}", std::nullopt, 5);
  storage.reset();
  storage = Open();
  EXPECT_EQ(storage->SchemaVersion(), latest);
  SqliteDatabase database(path_);
  std::optional<std::int64_t> steps;
  database.Read(
      [&](SqlConnection& c) { steps = c.QueryInt("SELECT COUNT(*) FROM schema_version", {}); });
  EXPECT_EQ(steps, latest);
}

TEST_F(BackendStorageTest, QueryGivesTheNewestDocumentsOldestFirstAndKeepsTextVerbatim) {
  std::unique_ptr<Storage> storage = Open();
  storage->CreateUser({"captain", "hash", "", 0});
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 5; ++i) {
    ids.push_back(storage
                      ->InsertDocument("USERDETAILS", "UserName", "captain",
                                       "{\"displayName\":\"N" + std::to_string(i) + "\",}", i)
                      .id);
  }
  std::vector<DocumentRecord> newest =
      storage->QueryDocuments("USERDETAILS", "UserName", std::string_view("captain"), 3);
  ASSERT_EQ(newest.size(), 3u);
  EXPECT_EQ(newest[0].id, ids[2]);
  EXPECT_EQ(newest[2].id, ids[4]);
  EXPECT_EQ(newest[2].text, "{\"displayName\":\"N4\",}");
  EXPECT_TRUE(storage->QueryDocuments("USERDETAILS", "Other", std::nullopt, 10).empty());
  // Outside text is only ever a bound value.
  std::string hostile = "x'); DROP TABLE users; --";
  storage->InsertDocument("USERDETAILS", "UserName", "captain", hostile, 9);
  EXPECT_TRUE(storage->FindUser("captain").has_value());
  EXPECT_EQ(storage->QueryDocuments("USERDETAILS", "UserName", std::nullopt, 1)[0].text, hostile);
}

TEST_F(BackendStorageTest, WriteAheadLogStaysBoundedUnderSteadyWritesAndReads) {
  std::unique_ptr<Storage> storage = Open();
  storage->CreateUser({"captain", "hash", "", 0});
  std::atomic<bool> done{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 2; ++i) {
    readers.emplace_back([&] {
      while (!done) storage->QueryDocuments("USERDETAILS", "UserName", std::nullopt, 5);
    });
  }
  // Each write adds two or three pages to the log: some 60 MB if it never started again.
  const std::string text(2000, 'x');
  std::uintmax_t largest = 0;
  for (int i = 0; i < 8000; ++i) {
    storage->InsertDocument("USERDETAILS", "UserName", "captain", text, i);
    if (i % 100 == 0) largest = std::max(largest, std::filesystem::file_size(path_ + "-wal"));
  }
  done = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_LT(largest, 16u << 20);
  EXPECT_EQ(storage->QueryDocuments("USERDETAILS", "UserName", std::nullopt, 100).size(), 100u);

  // A log grown in a burst is cut back when it starts again.
  SqliteDatabase database(path_);
  std::optional<std::int64_t> limit;
  database.Read([&](SqlConnection& c) { limit = c.QueryInt("PRAGMA journal_size_limit", {}); });
  EXPECT_EQ(limit, 16 << 20);
}

TEST(BackendPostgresPoolTest, WritesWaitingForALockLeaveAConnectionForReads) {
  const char* url = std::getenv("BROADSIDE_TEST_PG_URL");
  if (url == nullptr || *url == '\0') GTEST_SKIP() << "BROADSIDE_TEST_PG_URL is not set";
  PostgresDatabase database(url, 3);
  // Writers that stand still inside their work, as writes waiting for a row lock do.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<std::future<void>> writers;
  for (int i = 0; i < 3; ++i) {
    writers.push_back(std::async(
        std::launch::async, [&] { database.Write([&](SqlConnection&) { released.wait(); }); }));
  }
  std::future<std::optional<std::int64_t>> read = std::async(std::launch::async, [&] {
    std::optional<std::int64_t> one;
    database.Read([&](SqlConnection& c) { one = c.QueryInt("SELECT 1", {}); });
    return one;
  });
  // Only a guard against hanging: the read finishes at once or never while the writers stand.
  bool read_done = read.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  release.set_value();
  for (auto& writer : writers) writer.get();
  ASSERT_TRUE(read_done) << "the read waited for the writers";
  EXPECT_EQ(read.get(), 1);
}

}  // namespace
}  // namespace bs::backend
