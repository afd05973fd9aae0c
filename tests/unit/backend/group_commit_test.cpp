/*
 * Checks that score saves arriving while a commit is under way are written together in the next
 * one, and that each is answered only once its own group has committed or failed. A wrapper around
 * a real SQLite storage stops score transactions just before they commit, which lets a test decide
 * what queues up behind them. The boards write through the wrapper, while the fixture reads stored
 * values straight from the real storage. Answers arrive by callback and are collected under the
 * fixture's mutex, so tests wait for a number of them before looking.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>

#include "backend/scoreboards.h"
#include "backend/storage/sqlite_database.h"

namespace bs::backend {
namespace {

constexpr std::int64_t kMarch2026 = 1773532800000;

// A real SQLite storage whose score transactions can be held before they commit, or made to
// fail as a full disk would, after their statements ran.
class HeldStorage : public Storage {
 public:
  // The real storage is borrowed and must outlive this object.
  explicit HeldStorage(Storage& real) : real_(real) {}

  // Score transactions wait before they commit until let through.
  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  // Lets every transaction through from now on.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  // Lets the one waiting transaction through; later ones wait again.
  void Pass() {
    {
      std::lock_guard lock(mutex_);
      // A count, not a flag, so a pass given before a transaction arrives is kept for it.
      ++passes_;
    }
    changed_.notify_all();
  }
  // Waits until the `count`th score transaction waits to commit (or has committed).
  void WaitUntilHeld(int count) {
    std::unique_lock lock(mutex_);
    // The count only grows and is raised on arrival at the gate, so this returns at once if the
    // transaction got there first. The count covers the whole life of the storage, including
    // earlier saves of the same test.
    changed_.wait(lock, [&] { return transactions_ >= count; });
  }
  // The next score transaction fails as it commits.
  void FailNext() {
    std::lock_guard lock(mutex_);
    fail_next_ = true;
  }
  int Transactions() {
    std::lock_guard lock(mutex_);
    return transactions_;
  }

  // The gate sits inside the callback of the real transaction: the statements have run, but
  // nothing is committed until the callback returns. An exception leaving it makes the real
  // storage give up the transaction, which the failure test confirms by reading the old values
  // back.
  void WriteScores(const std::function<void(ScoreWriter&)>& work) override {
    real_.WriteScores([&](ScoreWriter& writer) {
      work(writer);
      std::unique_lock lock(mutex_);
      ++transactions_;
      changed_.notify_all();
      // Waiting releases the mutex, so the test thread can still call Release, Pass or FailNext
      // meanwhile.
      changed_.wait(lock, [&] { return !held_ || passes_ > 0; });
      // A pass is used up only while the gate is closed; after Release no transaction needs one.
      if (held_) --passes_;
      // Looked at after the wait, so FailNext also hits a transaction that is already standing at
      // the gate.
      if (fail_next_) {
        fail_next_ = false;
        throw StorageError("SQLite: database or disk is full");
      }
    });
  }

  // From here on each call goes straight to the real storage; only score writes are held or
  // failed.
  int SchemaVersion() override { return real_.SchemaVersion(); }
  bool Ping() override { return real_.Ping(); }
  std::optional<std::string> WriteFailure() override { return real_.WriteFailure(); }
  bool CreateUser(const UserRecord& user) override { return real_.CreateUser(user); }
  std::optional<UserRecord> FindUser(std::string_view name) override {
    return real_.FindUser(name);
  }
  void CreateSession(std::string_view hash, const SessionRecord& session,
                     const std::vector<std::string>& dropped) override {
    real_.CreateSession(hash, session, dropped);
  }
  std::optional<SessionRecord> FindSession(std::string_view hash) override {
    return real_.FindSession(hash);
  }
  void ForEachSession(
      const std::function<void(const std::string&, const SessionRecord&)>& visit) override {
    real_.ForEachSession(visit);
  }
  void DeleteSessions(const std::vector<std::string>& hashes) override {
    real_.DeleteSessions(hashes);
  }
  void DeleteSessionsExpiredBefore(std::int64_t now_ms) override {
    real_.DeleteSessionsExpiredBefore(now_ms);
  }
  DocumentRecord InsertDocument(std::string_view db, std::string_view collection,
                                std::string_view owner, std::string_view text,
                                std::int64_t now_ms) override {
    return real_.InsertDocument(db, collection, owner, text, now_ms);
  }
  std::optional<DocumentRecord> FindDocument(std::int64_t id) override {
    return real_.FindDocument(id);
  }
  void UpdateDocument(std::int64_t id, std::string_view text, std::int64_t now_ms) override {
    real_.UpdateDocument(id, text, now_ms);
  }
  std::vector<DocumentRecord> QueryDocuments(std::string_view db, std::string_view collection,
                                             std::optional<std::string_view> owner,
                                             int limit) override {
    return real_.QueryDocuments(db, collection, owner, limit);
  }
  DocumentRun NewestDocuments(std::string_view db, std::string_view collection,
                              std::string_view owner, int limit,
                              std::size_t max_text_bytes) override {
    return real_.NewestDocuments(db, collection, owner, limit, max_text_bytes);
  }
  void ForEachScore(const ScoreVisit& visit) override { real_.ForEachScore(visit); }
  void ForEachScoreChangedAfter(std::int64_t seq, const ScoreVisit& visit) override {
    real_.ForEachScoreChangedAfter(seq, visit);
  }
  SaveRecord OpenSave(std::string_view player, std::string_view name,
                      std::int64_t now_ms) override {
    return real_.OpenSave(player, name, now_ms);
  }
  std::optional<SaveRecord> FindSave(std::string_view player, std::string_view name) override {
    return real_.FindSave(player, name);
  }
  void WriteSave(const SaveRecord& save) override { real_.WriteSave(save); }
  std::optional<HouseAdvertRecord> NextHouseAdvert(std::int64_t after) override {
    return real_.NextHouseAdvert(after);
  }
  void InsertEvent(std::string_view name, std::string_view parameters,
                   std::optional<std::string_view> user, std::int64_t now_ms) override {
    real_.InsertEvent(name, parameters, user, now_ms);
  }

 private:
  Storage& real_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  int passes_ = 0;
  bool fail_next_ = false;
  int transactions_ = 0;
};

class BackendGroupCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps runs that share a temporary directory from opening each other's
    // database.
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("group-commit-" + std::to_string(std::random_device{}()) + ".db");
    real_ = MakeSqlStorage(std::make_unique<SqliteDatabase>(path_.string()));
    for (const char* name : {"a", "b", "c", "d"}) real_->CreateUser({name, "hash", "", 0});
    held_ = std::make_unique<HeldStorage>(*real_);
    boards_ = std::make_unique<Scoreboards>(*held_);
    boards_->Load();
  }
  void TearDown() override {
    // Torn down in reverse order of creation: the boards use the wrapper, and the wrapper refers
    // to the real storage. The files are removed only after the database is closed.
    boards_.reset();
    held_.reset();
    real_.reset();
    // SQLite may keep a write-ahead log and a shared-memory file beside the database; removing a
    // file that does not exist is no error here.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(path_.string() + suffix);
    }
  }

  // The value the database holds for the user on W2026, read past the boards; -1 when none.
  std::int64_t Stored(const std::string& user) {
    // The board name is not checked, which is enough as long as the tests write to W2026 alone.
    std::int64_t value = -1;
    real_->ForEachScore([&](const ScoreRecord& score) {
      if (score.user_name == user) value = score.value;
    });
    return value;
  }

  // Queues a save whose answer records what it said and what the database held at that moment.
  void SaveAsync(const std::string& user, std::int64_t value) {
    boards_->SaveAsync("W2026", user, value, kMarch2026,
                       [this, user](const Scoreboards::WriteResult& result) {
                         std::lock_guard lock(mutex_);
                         // Reading the database inside the callback is the point: a read after the
                         // wait could see a value that was committed later than the answer.
                         answers_.push_back({user, result.status, Stored(user)});
                         answered_.notify_all();
                       });
  }
  void WaitForAnswers(std::size_t count) {
    std::unique_lock lock(mutex_);
    // The predicate also covers answers that came before the wait began.
    answered_.wait(lock, [&] { return answers_.size() >= count; });
  }
  std::size_t AnswerCount() {
    std::lock_guard lock(mutex_);
    return answers_.size();
  }

  struct Answer {
    std::string user;
    ScoreWrite status;
    std::int64_t stored_when_answered;
  };
  std::filesystem::path path_;
  std::unique_ptr<Storage> real_;
  std::unique_ptr<HeldStorage> held_;
  std::unique_ptr<Scoreboards> boards_;
  // Guards the answers and is separate from the wrapper's own mutex, which guards the gate.
  std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<Answer> answers_;
};

TEST_F(BackendGroupCommitTest, SavesArrivingDuringACommitShareTheNextOneAndAreAnsweredOnlyAfterIt) {
  held_->Hold();
  SaveAsync("a", 10);
  // Without this wait the first save might still be queued when the others arrive, and all four
  // could share one transaction.
  held_->WaitUntilHeld(1);
  // While the first commit is held, nothing is answered and the others queue up.
  SaveAsync("b", 20);
  SaveAsync("c", 30);
  SaveAsync("a", 40);
  EXPECT_EQ(AnswerCount(), 0u);
  held_->Release();
  WaitForAnswers(4);
  // Two transactions: the first save alone, then the three that arrived meanwhile.
  EXPECT_EQ(held_->Transactions(), 2);
  std::lock_guard lock(mutex_);
  // Answers come in the order of the saves. The first must show 10 although the same user's 40 is
  // already queued: it was answered before the second group committed.
  std::vector<std::int64_t> expected = {10, 20, 30, 40};
  for (std::size_t i = 0; i < answers_.size(); ++i) {
    EXPECT_EQ(answers_[i].status, ScoreWrite::kDone) << i;
    // Each save was in the database when it was answered.
    EXPECT_EQ(answers_[i].stored_when_answered, expected[i]) << i;
  }
  EXPECT_EQ(boards_->RankOf("W2026", 0, "a")->score.value, 40);
  // The highest value ranks first: 40 against 30 and 20.
  EXPECT_EQ(boards_->RankOf("W2026", 0, "a")->rank, 1);
}

TEST_F(BackendGroupCommitTest, AFailedCommitFailsEverySaveOfItsGroupAndLeavesTheBoardsAsTheyWere) {
  // This save is transaction 1, so the one held for "d" is number 2 and the group behind it number
  // 3.
  ASSERT_EQ(boards_->Save("W2026", "a", 10, kMarch2026).status, ScoreWrite::kDone);
  held_->Hold();
  SaveAsync("d", 5);
  held_->WaitUntilHeld(2);
  SaveAsync("b", 20);
  SaveAsync("c", 30);
  SaveAsync("a", 40);
  // The held commit succeeds; the group of three that queued behind it fails as it commits.
  held_->Pass();
  // The failure may be armed only once the third transaction is at the gate; armed before the
  // pass, it could hit the save of "d" instead.
  held_->WaitUntilHeld(3);
  held_->FailNext();
  held_->Release();
  WaitForAnswers(4);
  {
    std::lock_guard lock(mutex_);
    EXPECT_EQ(answers_[0].status, ScoreWrite::kDone);
    for (std::size_t i = 1; i < answers_.size(); ++i) {
      EXPECT_EQ(answers_[i].status, ScoreWrite::kFailed) << answers_[i].user;
    }
  }
  EXPECT_EQ(Stored("a"), 10);
  EXPECT_EQ(Stored("b"), -1);
  EXPECT_EQ(Stored("c"), -1);
  // The boards in memory must match the database: "a" keeps 10, and "b" does not appear.
  EXPECT_EQ(boards_->RankOf("W2026", 0, "a")->score.value, 10);
  EXPECT_FALSE(boards_->RankOf("W2026", 0, "b").has_value());
  // The scores left are 10 for "a" and 5 for "d".
  EXPECT_EQ(boards_->ScoreCount(), 2);
  // The writer goes on: the next save commits and ranks as usual.
  ASSERT_EQ(boards_->Save("W2026", "c", 30, kMarch2026).status, ScoreWrite::kDone);
  EXPECT_EQ(boards_->RankOf("W2026", 0, "c")->rank, 1);
  // Fresh boards loaded from the database show that the state after the failure was really stored
  // and not just held in memory.
  Scoreboards reloaded(*real_);
  reloaded.Load();
  EXPECT_EQ(reloaded.RankOf("W2026", 0, "a")->score.value, 10);
  EXPECT_EQ(reloaded.RankOf("W2026", 0, "c")->rank, 1);
}

}  // namespace
}  // namespace bs::backend
