#include "backend/sessions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "backend/password_hasher.h"
#include "backend/storage/sqlite_database.h"

namespace bs::backend {
namespace {

class BackendSessionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("sessions-" + std::to_string(std::random_device{}()) + ".db");
    storage_ = MakeSqlStorage(std::make_unique<SqliteDatabase>(path_.string()));
    storage_->CreateUser({"captain", "hash", "", 0});
  }
  void TearDown() override {
    storage_.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(path_.string() + suffix);
    }
  }
  std::filesystem::path path_;
  std::unique_ptr<Storage> storage_;
  std::int64_t now_ = 1'000'000;
  Clock clock_ = [this] { return now_; };
};

TEST_F(BackendSessionsTest, SessionIsValidUntilItsExpiryAndUnknownIdsAreRefused) {
  Sessions sessions(*storage_, clock_, 60'000);
  Sessions::Issued issued = sessions.Start("captain");
  EXPECT_EQ(issued.session_id.size(), 64u);
  EXPECT_EQ(issued.expires_at_ms, now_ + 60'000);
  EXPECT_EQ(sessions.Find(issued.session_id).status, Sessions::Status::kValid);
  EXPECT_EQ(sessions.Find(issued.session_id).user_name, "captain");
  now_ += 59'999;
  EXPECT_EQ(sessions.Find(issued.session_id).status, Sessions::Status::kValid);
  now_ += 1;
  EXPECT_EQ(sessions.Find(issued.session_id).status, Sessions::Status::kExpired);
  EXPECT_EQ(sessions.Find(std::string(64, 'a')).status, Sessions::Status::kUnknown);
  EXPECT_NE(sessions.Start("captain").session_id, issued.session_id);
}

TEST_F(BackendSessionsTest, SessionOutlivesARestartButTheDatabaseHoldsOnlyItsHash) {
  std::string id;
  {
    Sessions before(*storage_, clock_, 60'000);
    id = before.Start("captain").session_id;
  }
  Sessions after(*storage_, clock_, 60'000);
  EXPECT_EQ(after.Find(id).user_name, "captain");
  std::vector<std::string> stored;
  storage_->ForEachSession(
      [&](const std::string& token_hash, const SessionRecord&) { stored.push_back(token_hash); });
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_NE(stored[0], id);
}

TEST_F(BackendSessionsTest, LoginsBeyondTheLimitsDropTheUsersOldestThenTheOldestOfAll) {
  storage_->CreateUser({"mate", "hash", "", 0});
  Sessions sessions(*storage_, clock_, 60'000, {.per_user = 2, .total = 3});
  std::vector<std::string> captain, mate;
  auto start = [&](std::vector<std::string>& ids, const std::string& user) {
    ++now_;
    ids.push_back(sessions.Start(user).session_id);
  };
  auto valid = [&](const std::string& id) {
    return sessions.Find(id).status == Sessions::Status::kValid;
  };
  start(captain, "captain");
  start(captain, "captain");
  start(captain, "captain");  // the captain's first goes
  EXPECT_FALSE(valid(captain[0]));
  EXPECT_TRUE(valid(captain[1]));
  EXPECT_TRUE(valid(captain[2]));
  start(mate, "mate");
  start(mate, "mate");  // three in all: the oldest of all, the captain's second, goes
  EXPECT_FALSE(valid(captain[1]));
  EXPECT_TRUE(valid(captain[2]));
  EXPECT_TRUE(valid(mate[0]));
  EXPECT_TRUE(valid(mate[1]));
  EXPECT_EQ(sessions.Count(), 3u);

  // The database holds the same sessions, and lower limits apply from the next start.
  Sessions restarted(*storage_, clock_, 60'000, {.per_user = 1, .total = 3});
  EXPECT_EQ(restarted.Count(), 2u);
  EXPECT_TRUE(restarted.Find(captain[2]).status == Sessions::Status::kValid);
  EXPECT_FALSE(restarted.Find(mate[0]).status == Sessions::Status::kValid);
  EXPECT_TRUE(restarted.Find(mate[1]).status == Sessions::Status::kValid);
  std::size_t stored = 0;
  storage_->ForEachSession([&](const std::string&, const SessionRecord&) { ++stored; });
  EXPECT_EQ(stored, 2u);
}

TEST_F(BackendSessionsTest, ExpiredSessionsMakeRoomBeforeLiveOnesAreDropped) {
  Sessions sessions(*storage_, clock_, 60'000, {.per_user = 2, .total = 2});
  std::string old_one = sessions.Start("captain").session_id;
  now_ += 30'000;
  std::string recent = sessions.Start("captain").session_id;
  now_ += 30'000;  // the first has run out
  std::string fresh = sessions.Start("captain").session_id;
  EXPECT_EQ(sessions.Find(old_one).status, Sessions::Status::kUnknown);
  EXPECT_EQ(sessions.Find(recent).status, Sessions::Status::kValid);
  EXPECT_EQ(sessions.Find(fresh).status, Sessions::Status::kValid);
}

// Servers sharing one database: this one holds at most its bound of the sessions another started,
// forgetting the oldest held, and every one of them stays valid in the database.
TEST_F(BackendSessionsTest, SessionsLookedUpFromTheSharedDatabaseStayWithinTheBound) {
  Sessions other(*storage_, clock_, 60'000, {.per_user = 10, .total = 10}, true);
  Sessions here(*storage_, clock_, 60'000, {.per_user = 10, .total = 2}, true);
  std::vector<std::string> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(other.Start("captain").session_id);
  for (int round = 0; round < 2; ++round) {
    for (const std::string& id : ids) {
      EXPECT_EQ(here.Find(id).status, Sessions::Status::kValid) << "round " << round;
      EXPECT_LE(here.Count(), 2u);
    }
  }
  std::size_t stored = 0;
  storage_->ForEachSession([&](const std::string&, const SessionRecord&) { ++stored; });
  EXPECT_EQ(stored, 4u);
}

TEST(BackendPasswordHasherTest, StoresAnArgon2idHashThatVerifiesOnlyTheSamePassword) {
  PasswordHasher hasher(PasswordHasher::Limits::kMinimum);
  std::string hash = hasher.Hash("correct horse");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(hash.find("correct horse"), std::string::npos);
  EXPECT_TRUE(hasher.Verify(hash, "correct horse"));
  EXPECT_FALSE(hasher.Verify(hash, "correct horsf"));
  EXPECT_FALSE(hasher.Verify("not a hash", "correct horse"));
  EXPECT_NE(hasher.Hash("correct horse"), hash);
}

}  // namespace
}  // namespace bs::backend
