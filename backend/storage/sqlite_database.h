#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/storage/sql_connection.h"

namespace bs::backend {

// SQLite in WAL mode: one writing connection behind a lock (SQLite allows one writer; queuing in
// our own lock is far faster than its busy retries) and a pool of reading connections that run
// beside it. synchronous=NORMAL: in WAL mode a commit is in the operating system's hands before it
// returns, so a killed server loses no acknowledged write. Checkpoints (copying the log into the
// database file, with its flush to disk) run on a thread of their own, so a commit never waits
// for one.
class SqliteDatabase : public SqlDatabase {
 public:
  // Opens or creates the database file.
  explicit SqliteDatabase(std::string path);
  ~SqliteDatabase() override;

  SqlDialect Dialect() const override { return SqlDialect::kSqlite; }
  void Read(const Work& work) override;
  void Write(const Work& work) override;

 private:
  class Connection;
  std::unique_ptr<Connection> Open() const;
  void RunCheckpoints();

  std::string path_;
  std::mutex write_mutex_;
  std::unique_ptr<Connection> writer_;
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<Connection>> idle_readers_;
  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_wake_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace bs::backend
