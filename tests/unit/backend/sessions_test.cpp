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
  EXPECT_FALSE(storage_->FindSession(id).has_value());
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
