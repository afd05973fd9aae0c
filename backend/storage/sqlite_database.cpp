#include "backend/storage/sqlite_database.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace bs::backend {
namespace {

// When the log holds this many pages (about 4 MB) it is started again from its beginning.
constexpr int kRestartLogAtFrames = 1000;
constexpr int kWritersWaitAtFrames = 2 * kRestartLogAtFrames;
constexpr int kBusyTimeoutMs = 5000;
// A log that grew larger in a burst is cut back to this size when it starts again.
constexpr std::int64_t kJournalSizeLimit = 16 << 20;
constexpr auto kCheckpointEvery = std::chrono::milliseconds(250);

// Why the service cannot write the database at `path`, in words an operator can act on; empty
// when the file system shows no reason.
std::string WhyNotWritable(const std::string& path) {
  std::filesystem::path file(path);
  std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0) {
    return "the file system holding " + folder.string() + " is mounted read-only";
  }
  if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) {
    return "the file is not writable for this user (" + std::string(std::strerror(errno)) + ")";
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "its folder " + folder.string() + " is not writable for this user (" +
           std::strerror(errno) +
           "); SQLite keeps its write-ahead log (-wal) and the log's index " +
           "(-shm) beside the database";
  }
  return "";
}

std::string Unwritable(const std::string& path, const std::string& sqlite_message) {
  std::string why = WhyNotWritable(path);
  return "cannot write the SQLite database " + path + ": " +
         (why.empty() ? sqlite_message : why + " (" + sqlite_message + ")");
}

// Our statements use $1, $2, ...; SQLite binds ?1, ?2, ... by the same numbers.
std::string ToSqlitePlaceholders(const std::string& sql) {
  std::string out = sql;
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
  }
  return out;
}

class SqliteRow : public SqlRow {
 public:
  explicit SqliteRow(sqlite3_stmt* statement) : statement_(statement) {}
  bool IsNull(int column) const override {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
  }
  std::string_view Text(int column) const override {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
  }

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

class SqliteDatabase::Connection : public SqlConnection {
 public:
  explicit Connection(const std::string& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      throw StorageError("cannot open SQLite database: " + Unwritable(path, message));
    }
    // SQLite quietly opens a file it may not write for reading only; the service would then
    // start and fail every write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      sqlite3_close(db_);
      throw StorageError(Unwritable(path, "opened for reading only"));
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
      Execute("PRAGMA journal_mode=WAL");
    } catch (const StorageError& error) {
      sqlite3_close(db_);
      throw StorageError(Unwritable(path, error.what()));
    }
    Execute("PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit));
    Execute("PRAGMA synchronous=NORMAL");
    Execute("PRAGMA foreign_keys=ON");
    // Reads come from the mapped file and a larger page cache instead of a system call per page.
    Execute("PRAGMA mmap_size=1073741824");
    Execute("PRAGMA cache_size=-32768");
  }

  sqlite3* Handle() const { return db_; }
  ~Connection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  void Execute(std::string_view sql) override {
    char* error = nullptr;
    std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw StorageError("SQLite: " + message);
    }
  }

  void Query(const std::string& sql, std::initializer_list<SqlValue> params,
             const RowCallback& on_row) override {
    sqlite3_stmt* statement = Prepared(sql);
    int index = 1;
    for (const SqlValue& param : params) {
      int rc = SQLITE_OK;
      if (std::holds_alternative<std::nullptr_t>(param)) {
        rc = sqlite3_bind_null(statement, index);
      } else if (const auto* number = std::get_if<std::int64_t>(&param)) {
        rc = sqlite3_bind_int64(statement, index, *number);
      } else {
        std::string_view text = std::get<std::string_view>(param);
        rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                                 SQLITE_UTF8);
      }
      if (rc != SQLITE_OK) Fail(statement);
      ++index;
    }
    SqliteRow row(statement);
    for (;;) {
      int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) Fail(statement);
      try {
        on_row(row);
      } catch (...) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        throw;
      }
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }

 private:
  sqlite3_stmt* Prepared(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    std::string text = ToSqlitePlaceholders(sql);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      throw StorageError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
    }
    statements_.emplace(sql, statement);
    return statement;
  }

  [[noreturn]] void Fail(sqlite3_stmt* statement) {
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    throw StorageError("SQLite: " + message);
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

namespace {

// SQLite's memory statistics take one process-wide lock on every allocation; the service never
// reads them, and without them readers on many threads do not queue at that lock.
bool ConfigureSqliteOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return sqlite3_initialize() == SQLITE_OK;
  }();
  return configured;
}

}  // namespace

SqliteDatabase::SqliteDatabase(std::string path)
    : path_((ConfigureSqliteOnce(), std::move(path))), writer_(Open()) {
  // Replaces SQLite's own checkpoints after commits, which would run on the writer's time.
  sqlite3_wal_hook(writer_->Handle(), &SqliteDatabase::AfterCommit, this);
  checkpointer_ = std::thread([this] { RunCheckpoints(); });
}

int SqliteDatabase::AfterCommit(void* self, sqlite3*, const char*, int log_frames) {
  auto* database = static_cast<SqliteDatabase*>(self);
  database->log_frames_ = log_frames;
  if (log_frames >= kRestartLogAtFrames && !database->restart_due_.exchange(true)) {
    database->checkpoint_wake_.notify_one();
  }
  return SQLITE_OK;
}

SqliteDatabase::~SqliteDatabase() {
  {
    std::lock_guard lock(checkpoint_mutex_);
    stopping_ = true;
  }
  checkpoint_wake_.notify_all();
  checkpointer_.join();
}

void SqliteDatabase::RunCheckpoints() {
  std::unique_ptr<Connection> connection = Open();
  // Our own readers and writers are held while the log starts again; anything still in the way
  // is another process, and the next round tries again.
  sqlite3_busy_timeout(connection->Handle(), 0);
  std::unique_lock lock(checkpoint_mutex_);
  while (!stopping_) {
    checkpoint_wake_.wait_for(lock, kCheckpointEvery,
                              [&] { return stopping_ || restart_due_.load(); });
    if (stopping_) break;
    lock.unlock();
    Checkpoint(*connection);
    lock.lock();
  }
}

void SqliteDatabase::Checkpoint(Connection& connection) {
  int rc = SQLITE_OK;
  if (log_frames_ < kRestartLogAtFrames) {
    // Copies what no reader still needs and never holds up the writer. Under steady load it
    // never catches up with the writer, so the log would only grow.
    rc = sqlite3_wal_checkpoint_v2(connection.Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                   nullptr);
  } else {
    std::lock_guard write(write_mutex_);
    rc = RestartLog(connection);
  }
  if (rc != SQLITE_OK && rc != last_checkpoint_rc_) {
    std::fprintf(stderr, "backend: SQLite checkpoint failed: %s\n",
                 sqlite3_errmsg(connection.Handle()));
  }
  last_checkpoint_rc_ = rc;
}

int SqliteDatabase::RestartLog(Connection& connection) {
  // With readers always somewhere in the log, no checkpoint could start it again. So new reads
  // wait a moment until those running end (our writers already wait in write_mutex_); then the
  // log is copied in full and the next commit writes it from its beginning again.
  HoldReaders();
  int rc = sqlite3_wal_checkpoint_v2(connection.Handle(), nullptr, SQLITE_CHECKPOINT_RESTART,
                                     nullptr, nullptr);
  ReleaseReaders();
  if (rc == SQLITE_OK) log_frames_ = 0;
  restart_due_ = false;
  return rc;
}

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::Open() const {
  return std::make_unique<Connection>(path_);
}

void SqliteDatabase::Write(const Work& work) {
  std::lock_guard lock(write_mutex_);
  if (log_frames_ >= kWritersWaitAtFrames) {
    // The checkpointer has fallen behind the writers: this write waits for the log to start
    // again, so that the log stays bounded however fast writes come.
    sqlite3_busy_timeout(writer_->Handle(), 0);
    RestartLog(*writer_);
    sqlite3_busy_timeout(writer_->Handle(), kBusyTimeoutMs);
  }
  work(*writer_);
}

void SqliteDatabase::HoldReaders() {
  std::unique_lock lock(pool_mutex_);
  readers_held_ = true;
  readers_changed_.wait(lock, [&] { return active_readers_ == 0; });
}

void SqliteDatabase::ReleaseReaders() {
  {
    std::lock_guard lock(pool_mutex_);
    readers_held_ = false;
  }
  readers_changed_.notify_all();
}

void SqliteDatabase::Read(const Work& work) {
  std::unique_ptr<Connection> connection;
  {
    std::unique_lock lock(pool_mutex_);
    readers_changed_.wait(lock, [&] { return !readers_held_; });
    ++active_readers_;
    if (!idle_readers_.empty()) {
      connection = std::move(idle_readers_.back());
      idle_readers_.pop_back();
    }
  }
  auto give_back = [&] {
    bool last = false;
    {
      std::lock_guard lock(pool_mutex_);
      if (connection) idle_readers_.push_back(std::move(connection));
      last = --active_readers_ == 0 && readers_held_;
    }
    if (last) readers_changed_.notify_all();
  };
  try {
    if (!connection) connection = Open();
    work(*connection);
  } catch (...) {
    give_back();
    throw;
  }
  give_back();
}

}  // namespace bs::backend
