#pragma once

#include <string>
#include <vector>

#include "backend/storage/sql_connection.h"

namespace bs::backend {

// One step of the schema: applied once, in order of version, recorded in schema_version.
struct Migration {
  int version;
  std::vector<std::string> statements;
};

// The schema's steps written for the given database.
std::vector<Migration> SchemaMigrations(SqlDialect dialect);

// Applies every step newer than the database's version, each in its own transaction; returns
// the version reached.
int Migrate(SqlDatabase& database);

}  // namespace bs::backend
