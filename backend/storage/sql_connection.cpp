/*
 * Builds strict integer reading, single-value queries and transactions on the virtual calls that
 * each database engine supplies.
 */
#include "backend/storage/sql_connection.h"

#include <charconv>

namespace bs::backend {

std::int64_t SqlRow::Int(int column) const {
  std::string_view text = Text(column);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: empty text, which a NULL gives on PostgreSQL, sets the error, while 12a
  // parses as 12 but stops early.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw StorageError("column " + std::to_string(column) + " is not a whole number");
  }
  return value;
}

std::optional<std::int64_t> SqlConnection::QueryInt(const std::string& sql,
                                                    std::initializer_list<SqlValue> params) {
  std::optional<std::int64_t> result;
  Query(sql, params, [&](const SqlRow& row) {
    // Takes the first non-null value; later rows are visited but ignored.
    if (!result && !row.IsNull(0)) result = row.Int(0);
  });
  return result;
}

void SqlDatabase::Transaction(const Work& work) {
  Write([&](SqlConnection& connection) {
    // BEGIN stands outside the try: if it fails there is nothing to roll back.
    connection.Execute("BEGIN");
    try {
      work(connection);
      connection.Execute("COMMIT");
    } catch (...) {
      try {
        connection.Execute("ROLLBACK");
      } catch (const StorageError&) {
        // The connection already ended the transaction; the original failure is what matters.
      }
      throw;
    }
  });
}

}  // namespace bs::backend
