#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/storage/sql_connection.h"

namespace bs::backend {

// PostgreSQL through libpq: a fixed pool of connections, each with its statements prepared on
// first use. Reads and writes take any free connection; the server orders its own writes.
// Writes hold at most all connections but one, so that writes waiting for a lock never keep
// reads and health checks from the database.
class PostgresDatabase : public SqlDatabase {
 public:
  PostgresDatabase(const std::string& url, int connections);
  ~PostgresDatabase() override;

  SqlDialect Dialect() const override { return SqlDialect::kPostgres; }
  void Read(const Work& work) override { Use(work, false); }
  void Write(const Work& work) override { Use(work, true); }

 private:
  class Connection;
  void Use(const Work& work, bool writing);

  std::mutex mutex_;
  std::condition_variable idle_changed_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int max_writers_;
  int writers_ = 0;
};

}  // namespace bs::backend
