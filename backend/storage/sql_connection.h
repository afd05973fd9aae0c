#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace bs::backend {

// Raised when the database refuses or fails a statement; the API answers 500 and nothing is
// half-written, because every multi-statement write runs in one transaction.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A statement parameter: SQL NULL, a whole number or a text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string_view>;

// One result row, valid only inside the row callback.
class SqlRow {
 public:
  virtual ~SqlRow() = default;
  virtual bool IsNull(int column) const = 0;
  virtual std::string_view Text(int column) const = 0;
  std::string String(int column) const { return std::string(Text(column)); }
  std::int64_t Int(int column) const;
};

enum class SqlDialect { kSqlite, kPostgres };

// One open database connection. Statements are written with $1, $2, ... placeholders and are
// prepared once per connection and reused; outside values only ever travel as bound parameters.
class SqlConnection {
 public:
  using RowCallback = std::function<void(const SqlRow&)>;
  virtual ~SqlConnection() = default;
  // Runs SQL text without parameters (schema changes, transaction control).
  virtual void Execute(std::string_view sql) = 0;
  virtual void Query(const std::string& sql, std::initializer_list<SqlValue> params,
                     const RowCallback& on_row) = 0;
  void Run(const std::string& sql, std::initializer_list<SqlValue> params) {
    Query(sql, params, [](const SqlRow&) {});
  }
  std::optional<std::int64_t> QueryInt(const std::string& sql,
                                       std::initializer_list<SqlValue> params);
};

// A set of connections to one database. Writes are handed the one connection that may write
// at a time where the engine needs that (SQLite); reads may run side by side.
class SqlDatabase {
 public:
  using Work = std::function<void(SqlConnection&)>;
  virtual ~SqlDatabase() = default;
  virtual SqlDialect Dialect() const = 0;
  virtual void Read(const Work& work) = 0;
  virtual void Write(const Work& work) = 0;
  // Runs the work inside one transaction on a writing connection; rolls back on any exception.
  void Transaction(const Work& work);
};

}  // namespace bs::backend
