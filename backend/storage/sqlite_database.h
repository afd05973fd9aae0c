#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/storage/sql_connection.h"

struct sqlite3;

namespace bs::backend {

// SQLite in WAL mode: one writing connection behind a lock (SQLite allows one writer; queuing in
// our own lock is far faster than its busy retries) and a pool of reading connections that run
// beside it. synchronous=NORMAL: in WAL mode a commit is in the operating system's hands before it
// returns, so a killed server loses no acknowledged write. Checkpoints (copying the log into the
// database file, with its flush to disk) run on a thread of their own, so a commit seldom waits
// for one: when the log has grown to about 4 MB, writers and new reads pause while it is copied
// in full and started again, and a writer that finds it at twice that does this itself. So the
// log stays bounded under any steady load.
//
// Opening refuses a database the process cannot write, and says why.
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
  static int AfterCommit(void* self, sqlite3* db, const char* name, int log_frames);
  void RunCheckpoints();
  void Checkpoint(Connection& connection);
  // Copies the whole log into the database so that it starts again; with write_mutex_ held.
  int RestartLog(Connection& connection);
  // Keeps new reads from starting and waits for those running to end.
  void HoldReaders();
  void ReleaseReaders();

  std::string path_;
  std::mutex write_mutex_;
  std::unique_ptr<Connection> writer_;
  std::mutex pool_mutex_;
  std::condition_variable readers_changed_;
  std::vector<std::unique_ptr<Connection>> idle_readers_;
  int active_readers_ = 0;
  bool readers_held_ = false;
  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_wake_;
  bool stopping_ = false;
  // Pages in the log after the last commit, and whether it is long enough to start again.
  std::atomic<int> log_frames_{0};
  std::atomic<bool> restart_due_{false};
  int last_checkpoint_rc_ = 0;
  std::thread checkpointer_;
};

}  // namespace bs::backend
