/*
 * Runs SQL on PostgreSQL through a fixed pool of libpq connections. Use takes an idle connection
 * under the mutex, runs the caller's work on it without the lock, and gives it back whether the
 * work returned or threw. Inside the work, Query prepares a statement on first sight, binds the
 * parameters as text and hands the result rows to the callback. A connection found broken is
 * reopened when it is next lent.
 */
#include "backend/storage/postgres_database.h"

#include <libpq-fe.h>

#include <algorithm>
#include <unordered_map>

namespace bs::backend {
namespace {

// Views one row of a result it does not own: the text points into libpq's memory and is gone once
// Query clears the result. A NULL column reads as empty text, so only IsNull tells the two apart.
class PostgresRow : public SqlRow {
 public:
  PostgresRow(PGresult* result, int row) : result_(result), row_(row) {}
  bool IsNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }
  std::string_view Text(int column) const override {
    return {PQgetvalue(result_, row_, column),
            static_cast<std::size_t>(PQgetlength(result_, row_, column))};
  }

 private:
  PGresult* result_;
  int row_;
};

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

}  // namespace

class PostgresDatabase::Connection : public SqlConnection {
 public:
  explicit Connection(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
    if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK) {
      // libpq's message names the host and the reason; it never repeats the password.
      std::string message = connection_ ? PQerrorMessage(connection_) : "out of memory";
      // A destructor does not run when its constructor throws, so the connection is closed here;
      // PQfinish accepts null.
      PQfinish(connection_);
      throw StorageError("cannot connect to PostgreSQL: " + message);
    }
    Execute("SET client_min_messages TO WARNING");
  }
  ~Connection() override { PQfinish(connection_); }

  // A dropped connection (database restart) is opened again before its next use.
  void ReopenIfBroken() {
    if (PQstatus(connection_) == CONNECTION_OK) return;
    PQreset(connection_);
    // The new server session knows none of the old prepared statements, so each must be prepared
    // again on demand.
    statements_.clear();
  }

  void Execute(std::string_view sql) override {
    std::string text(sql);
    Result result(PQexec(connection_, text.c_str()));
    Check(result.get());
  }

  void Query(const std::string& sql, std::initializer_list<SqlValue> params,
             const RowCallback& on_row) override {
    const std::string& name = Prepared(sql, static_cast<int>(params.size()));
    std::vector<std::string> texts;
    texts.reserve(params.size());
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const SqlValue& param : params) {
      if (std::holds_alternative<std::nullptr_t>(param)) {
        texts.emplace_back();
      } else if (const auto* number = std::get_if<std::int64_t>(&param)) {
        texts.push_back(std::to_string(*number));
      } else {
        texts.emplace_back(std::get<std::string_view>(param));
      }
    }
    std::size_t i = 0;
    // Pointers are taken only once every text is in place, as a growing vector would move short
    // strings and leave them dangling.
    for (const SqlValue& param : params) {
      bool null = std::holds_alternative<std::nullptr_t>(param);
      values.push_back(null ? nullptr : texts[i].c_str());
      lengths.push_back(static_cast<int>(texts[i].size()));
      ++i;
    }
    Result result(PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()),
                                 values.data(), lengths.data(), nullptr, 0));
    Check(result.get());
    int rows = PQntuples(result.get());
    // The whole result is already in memory here, so the callback may run further statements on
    // this connection.
    for (int row = 0; row < rows; ++row) on_row(PostgresRow(result.get(), row));
  }

 private:
  const std::string& Prepared(const std::string& sql, int param_count) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    std::string name = "s";
    name += std::to_string(statements_.size());
    Result result(PQprepare(connection_, name.c_str(), sql.c_str(), param_count, nullptr));
    Check(result.get());
    return statements_.emplace(sql, std::move(name)).first->second;
  }

  void Check(PGresult* result) {
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      throw StorageError(std::string("PostgreSQL: ") + PQerrorMessage(connection_));
    }
  }

  PGconn* connection_;
  std::unordered_map<std::string, std::string> statements_;
};

// Of 4 connections at most 3 write at once; with 1, that one serves both. One that fails to open
// makes the constructor throw.
PostgresDatabase::PostgresDatabase(const std::string& url, int connections)
    : max_writers_(std::max(1, connections - 1)) {
  for (int i = 0; i < connections; ++i) idle_.push_back(std::make_unique<Connection>(url));
}

PostgresDatabase::~PostgresDatabase() = default;

void PostgresDatabase::Use(const Work& work, bool writing) {
  std::unique_ptr<Connection> connection;
  {
    std::unique_lock lock(mutex_);
    idle_changed_.wait(lock,
                       [&] { return !idle_.empty() && (!writing || writers_ < max_writers_); });
    connection = std::move(idle_.back());
    idle_.pop_back();
    if (writing) ++writers_;
  }
  auto give_back = [&] {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(connection));
      if (writing) --writers_;
    }
    // Readers and writers wait for different things: wake them all to look.
    idle_changed_.notify_all();
  };
  // Everything thrown is caught, not only StorageError, since a connection not given back would be
  // lost to the pool for good.
  try {
    connection->ReopenIfBroken();
    work(*connection);
  } catch (...) {
    give_back();
    throw;
  }
  give_back();
}

}  // namespace bs::backend
