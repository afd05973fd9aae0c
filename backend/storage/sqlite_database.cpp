#include "backend/storage/sqlite_database.h"

#include <sqlite3.h>

#include <chrono>
#include <unordered_map>

namespace bs::backend {
namespace {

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
      throw StorageError("cannot open SQLite database: " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    Execute("PRAGMA journal_mode=WAL");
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
  writer_->Execute("PRAGMA wal_autocheckpoint=0");
  checkpointer_ = std::thread([this] { RunCheckpoints(); });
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
  std::unique_lock lock(checkpoint_mutex_);
  while (!stopping_) {
    checkpoint_wake_.wait_for(lock, std::chrono::milliseconds(250));
    lock.unlock();
    // Passive: copies what no reader still needs and never blocks the writer.
    sqlite3_wal_checkpoint_v2(connection->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
    lock.lock();
  }
}

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::Open() const {
  return std::make_unique<Connection>(path_);
}

void SqliteDatabase::Write(const Work& work) {
  std::lock_guard lock(write_mutex_);
  work(*writer_);
}

void SqliteDatabase::Read(const Work& work) {
  std::unique_ptr<Connection> connection;
  {
    std::lock_guard lock(pool_mutex_);
    if (!idle_readers_.empty()) {
      connection = std::move(idle_readers_.back());
      idle_readers_.pop_back();
    }
  }
  if (!connection) connection = Open();
  try {
    work(*connection);
  } catch (...) {
    std::lock_guard lock(pool_mutex_);
    idle_readers_.push_back(std::move(connection));
    throw;
  }
  std::lock_guard lock(pool_mutex_);
  idle_readers_.push_back(std::move(connection));
}

}  // namespace bs::backend
