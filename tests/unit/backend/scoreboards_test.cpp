#include "backend/scoreboards.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "backend/board_period.h"
#include "backend/storage/sqlite_database.h"

namespace bs::backend {
namespace {

// 2026-03-15T00:00:00Z and a moment in the next year.
constexpr std::int64_t kMarch2026 = 1773532800000;
constexpr std::int64_t kMarch2027 = kMarch2026 + 365LL * 86400 * 1000;

class BackendScoreboardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("scoreboards-" + std::to_string(std::random_device{}()) + ".db");
    storage_ = MakeSqlStorage(std::make_unique<SqliteDatabase>(path_.string()));
    boards_ = std::make_unique<Scoreboards>(*storage_);
    boards_->Load();
  }
  void TearDown() override {
    boards_.reset();
    storage_.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(path_.string() + suffix);
    }
  }
  void AddUser(const std::string& name) { storage_->CreateUser({name, "hash", "", 0}); }
  std::vector<std::string> TopNames(const std::string& board, std::int32_t period, int n) {
    std::vector<std::string> names;
    for (const RankedScore& s : boards_->Top(board, period, n)) names.push_back(s.score.user_name);
    return names;
  }

  std::filesystem::path path_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<Scoreboards> boards_;
};

TEST_F(BackendScoreboardsTest, HigherValueRanksFirstAndEqualValuesByWhoReachedThemFirst) {
  for (const char* name : {"a", "b", "c", "d"}) AddUser(name);
  boards_->Save("W2026", "a", 50, kMarch2026);
  boards_->Save("W2026", "b", 90, kMarch2026);
  boards_->Save("W2026", "c", 50, kMarch2026);
  boards_->Save("W2026", "d", 70, kMarch2026);
  EXPECT_EQ(TopNames("W2026", 0, 10), (std::vector<std::string>{"b", "d", "a", "c"}));
  EXPECT_EQ(boards_->RankOf("W2026", 0, "c")->rank, 4);

  // Saving the value it already has keeps a's place; b dropping to 50 goes behind a and c.
  boards_->Save("W2026", "a", 50, kMarch2026 + 1);
  boards_->Save("W2026", "b", 50, kMarch2026 + 2);
  EXPECT_EQ(TopNames("W2026", 0, 10), (std::vector<std::string>{"d", "a", "c", "b"}));
  EXPECT_EQ(TopNames("W2026", 0, 2), (std::vector<std::string>{"d", "a"}));
}

TEST_F(BackendScoreboardsTest, OneScorePerUserAndBoardKeepsItsIdAcrossSaves) {
  AddUser("a");
  RankedScore first = boards_->Save("W2026", "a", 10, kMarch2026).score;
  RankedScore second = boards_->Save("W2026", "a", 20, kMarch2026).score;
  EXPECT_EQ(first.score.id, second.score.id);
  EXPECT_EQ(boards_->ScoreCount(), 1);
  Scoreboards::WriteResult edited = boards_->Edit(first.score.id, "a", 30, kMarch2026);
  EXPECT_EQ(edited.status, ScoreWrite::kDone);
  EXPECT_EQ(edited.score.score.value, 30);
  EXPECT_EQ(boards_->Edit(first.score.id, "someone-else", 1, kMarch2026).status,
            ScoreWrite::kForbidden);
  EXPECT_EQ(boards_->Edit(first.score.id + 100, "a", 1, kMarch2026).status, ScoreWrite::kNotFound);
  EXPECT_EQ(boards_->RankOf("W2026", 0, "a")->score.value, 30);
}

TEST_F(BackendScoreboardsTest, MonthlyBoardStartsEmptyInTheSameMonthOfTheNextYear) {
  AddUser("a");
  AddUser("b");
  boards_->Save("WMARCH", "a", 500, kMarch2026);
  boards_->Save("WMARCH", "b", 100, kMarch2027);
  EXPECT_EQ(TopNames("WMARCH", 2026, 10), (std::vector<std::string>{"a"}));
  EXPECT_EQ(TopNames("WMARCH", 2027, 10), (std::vector<std::string>{"b"}));
  // A yearly board has one period whatever the date.
  boards_->Save("W2026", "a", 1, kMarch2026);
  boards_->Save("W2026", "b", 2, kMarch2027);
  EXPECT_EQ(TopNames("W2026", 0, 10), (std::vector<std::string>{"b", "a"}));
}

TEST_F(BackendScoreboardsTest, LoadRebuildsTheSameOrderFromTheDatabase) {
  for (int i = 0; i < 50; ++i) {
    AddUser("u" + std::to_string(i));
    boards_->Save("W2026", "u" + std::to_string(i), (i * 37) % 11, kMarch2026);
  }
  boards_->Save("W2026", "u3", 4, kMarch2026);
  std::vector<std::string> before = TopNames("W2026", 0, 100);
  Scoreboards reloaded(*storage_);
  reloaded.Load();
  std::vector<std::string> after;
  for (const RankedScore& s : reloaded.Top("W2026", 0, 100)) after.push_back(s.score.user_name);
  EXPECT_EQ(before, after);
  // New writes after a reload still come after every earlier equal value.
  std::int64_t tens = 0;
  for (const RankedScore& s : reloaded.Top("W2026", 0, 100)) {
    if (s.score.value == 10 && s.score.user_name != "u0") ++tens;
  }
  reloaded.Save("W2026", "u0", 10, kMarch2026);
  EXPECT_EQ(reloaded.RankOf("W2026", 0, "u0")->rank, tens + 1);
}

TEST(BackendBoardPeriodTest, OnlyWPlusAnEnglishMonthNameIsMonthly) {
  struct Case {
    const char* board;
    bool monthly;
  };
  for (Case c : {Case{"WJANUARY", true}, Case{"WDECEMBER", true}, Case{"WSEPTEMBER", true},
                 Case{"W2026", false}, Case{"WMarch", false}, Case{"MARCH", false},
                 Case{"WMARCHX", false}, Case{"W", false}}) {
    EXPECT_EQ(IsMonthlyBoard(c.board), c.monthly) << c.board;
  }
  EXPECT_EQ(CurrentPeriod("WMARCH", kMarch2026), 2026);
  EXPECT_EQ(CurrentPeriod("W2026", kMarch2026), 0);
  // The last millisecond of 2026 in UTC still belongs to 2026.
  EXPECT_EQ(CurrentPeriod("WDECEMBER", 1798761599999), 2026);
  EXPECT_EQ(CurrentPeriod("WJANUARY", 1798761600000), 2027);
}

// The same batch of writes on both databases; PostgreSQL only when BROADSIDE_TEST_PG_URL is set.
class BackendScoreboardsOnStorageTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string suffix = std::to_string(std::random_device{}());
    board_ = "WB" + suffix;
    user_a_ = "a-" + suffix;
    user_b_ = "b-" + suffix;
    if (GetParam() == "postgresql") {
      const char* url = std::getenv("BROADSIDE_TEST_PG_URL");
      if (url == nullptr || *url == '\0') GTEST_SKIP() << "BROADSIDE_TEST_PG_URL is not set";
      storage_ = OpenStorage(url, 2);
    } else {
      path_ = std::filesystem::path(::testing::TempDir()) / ("batch-" + suffix + ".db");
      storage_ = OpenStorage("sqlite:" + path_.string(), 1);
    }
    for (const std::string& user : {user_a_, user_b_}) storage_->CreateUser({user, "hash", "", 0});
  }
  void TearDown() override {
    storage_.reset();
    if (path_.empty()) return;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(path_.string() + suffix);
    }
  }
  std::filesystem::path path_;
  std::unique_ptr<Storage> storage_;
  std::string board_, user_a_, user_b_;
};

TEST_P(BackendScoreboardsOnStorageTest, WritesQueuedTogetherAreCommittedInTheirOrder) {
  Scoreboards boards(*storage_);
  boards.Load();
  std::mutex mutex;
  std::condition_variable all_done;
  std::vector<Scoreboards::WriteResult> results;
  auto done = [&](const Scoreboards::WriteResult& r) {
    std::lock_guard lock(mutex);
    results.push_back(r);
    all_done.notify_one();
  };
  // The first write of a user makes the score; the later ones, often in the same batch, change
  // it.
  for (int i = 1; i <= 50; ++i) {
    boards.SaveAsync(board_, user_a_, i, kMarch2026, done);
    boards.SaveAsync(board_, user_b_, 100 - i, kMarch2026, done);
  }
  {
    std::unique_lock lock(mutex);
    all_done.wait(lock, [&] { return results.size() == 100; });
  }
  for (const auto& r : results) EXPECT_EQ(r.status, ScoreWrite::kDone);
  EXPECT_EQ(boards.RankOf(board_, 0, user_a_)->score.value, 50);
  EXPECT_EQ(boards.RankOf(board_, 0, user_b_)->score.value, 50);
  // Both reached 50 on their last write, b just after a.
  EXPECT_EQ(boards.RankOf(board_, 0, user_a_)->rank, 1);
  boards.Shutdown();
  Scoreboards reloaded(*storage_);
  reloaded.Load();
  EXPECT_EQ(reloaded.RankOf(board_, 0, user_a_)->score.value, 50);
  EXPECT_EQ(reloaded.RankOf(board_, 0, user_b_)->rank, 2);
}

// Two servers' boards on one database, each told of the other's writes only through the calls
// its change feed would make.
TEST_P(BackendScoreboardsOnStorageTest, BoardsSharingADatabaseAnswerOnlyOnceCaughtUp) {
  Scoreboards here(*storage_, true);
  Scoreboards there(*storage_, true);
  here.Load();
  there.Load();
  EXPECT_FALSE(here.Current());
  ASSERT_EQ(there.Save(board_, user_a_, 40, kMarch2026).status, ScoreWrite::kDone);

  // Listening reads in what was committed before the feed listened.
  here.Listening();
  while (!here.Current()) std::this_thread::yield();
  ASSERT_TRUE(here.RankOf(board_, 0, user_a_).has_value());
  EXPECT_EQ(here.RankOf(board_, 0, user_a_)->score.value, 40);

  // A change announced is read in; one announced twice or already held changes nothing.
  ASSERT_EQ(there.Save(board_, user_a_, 45, kMarch2026 + 1).status, ScoreWrite::kDone);
  std::int64_t announced = there.RankOf(board_, 0, user_a_)->score.change_seq;
  here.ChangedElsewhere(announced);
  while (here.RankOf(board_, 0, user_a_)->score.value != 45) std::this_thread::yield();
  here.ChangedElsewhere(announced);

  // Deaf to announcements, the boards say so; a write of their own still decides on the boards
  // as the database has them.
  here.LostTrack();
  EXPECT_FALSE(here.Current());
  ASSERT_EQ(there.Save(board_, user_b_, 45, kMarch2026 + 2).status, ScoreWrite::kDone);
  Scoreboards::WriteResult mine = here.Save(board_, user_a_, 45, kMarch2026 + 3);
  ASSERT_EQ(mine.status, ScoreWrite::kDone);
  EXPECT_EQ(mine.score.rank, 1);
  EXPECT_EQ(here.RankOf(board_, 0, user_b_)->rank, 2);
  here.Listening();
  while (!here.Current()) std::this_thread::yield();
  ASSERT_EQ(there.Save(board_, user_b_, 46, kMarch2026 + 4).status, ScoreWrite::kDone);
  EXPECT_EQ(there.RankOf(board_, 0, user_a_)->rank, 2);
}

INSTANTIATE_TEST_SUITE_P(Storage, BackendScoreboardsOnStorageTest,
                         ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace bs::backend
