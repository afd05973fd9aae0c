/*
 * Brings a database's tables up to the current schema. SchemaMigrations builds the numbered steps
 * with their SQL in the database's dialect, and Migrate runs those newer than the highest version
 * in schema_version, one transaction per step. A step already recorded is not run again, so a
 * schema change belongs in a new step at the end with a higher number; an edit to an old step
 * would reach only databases that have not passed it.
 */
#include "backend/storage/migrations.h"

namespace bs::backend {
namespace {

// The same schema for both databases; only the kind of a rising row id differs.
std::string ForDialect(std::string sql, SqlDialect dialect) {
  const std::string marker = "{id}";
  const std::string id =
      dialect == SqlDialect::kSqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY";
  // Each round replaces the first marker left, and the loop ends because the id text holds no
  // marker: "id {id}" becomes "id INTEGER PRIMARY KEY" for SQLite.
  for (auto at = sql.find(marker); at != std::string::npos; at = sql.find(marker)) {
    sql.replace(at, marker.size(), id);
  }
  return sql;
}

}  // namespace

std::vector<Migration> SchemaMigrations(SqlDialect dialect) {
  // Versions must rise through the list, because Migrate compares each with the highest one
  // recorded. Step 3 gives change_seq a default so that rows already in scores satisfy NOT NULL,
  // then copies reached_seq into them.
  std::vector<Migration> steps = {
      {1,
       {
           "CREATE TABLE users (user_name TEXT PRIMARY KEY, password_hash TEXT NOT NULL, "
           "email TEXT NOT NULL, created_at_ms BIGINT NOT NULL)",
           "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, "
           "user_name TEXT NOT NULL REFERENCES users(user_name), created_at_ms BIGINT NOT NULL, "
           "expires_at_ms BIGINT NOT NULL)",
           "CREATE INDEX sessions_by_expiry ON sessions (expires_at_ms)",
           "CREATE TABLE documents (id {id}, db TEXT NOT NULL, collection TEXT NOT NULL, "
           "owner TEXT NOT NULL REFERENCES users(user_name), body TEXT NOT NULL, "
           "created_at_ms BIGINT NOT NULL, updated_at_ms BIGINT NOT NULL)",
           "CREATE INDEX documents_by_owner ON documents (db, collection, owner, id)",
           "CREATE TABLE scores (id {id}, board TEXT NOT NULL, period INTEGER NOT NULL, "
           "user_name TEXT NOT NULL REFERENCES users(user_name), value BIGINT NOT NULL, "
           "reached_seq BIGINT NOT NULL, created_at_ms BIGINT NOT NULL, "
           "updated_at_ms BIGINT NOT NULL, UNIQUE (board, period, user_name))",
           "CREATE TABLE saves (player TEXT NOT NULL REFERENCES users(user_name), "
           "name TEXT NOT NULL, data TEXT NOT NULL, played_time_ms BIGINT NOT NULL, "
           "description TEXT NOT NULL, created_at_ms BIGINT NOT NULL, "
           "updated_at_ms BIGINT NOT NULL, PRIMARY KEY (player, name))",
       }},
      {2,
       {
           "CREATE TABLE usage_events (id {id}, name TEXT NOT NULL, parameters TEXT NOT NULL, "
           "user_name TEXT, created_at_ms BIGINT NOT NULL)",
           "CREATE INDEX usage_events_by_name ON usage_events (name, created_at_ms)",
       }},
      {3,
       {
           "ALTER TABLE scores ADD COLUMN change_seq BIGINT NOT NULL DEFAULT 0",
           "UPDATE scores SET change_seq = reached_seq",
           "CREATE INDEX scores_by_change ON scores (change_seq)",
       }},
      // The game's own adverts, shown between battles and as rewarded videos: the first ones
      // point players to the game's own pages.
      {4,
       {
           "CREATE TABLE house_adverts (id {id}, title TEXT NOT NULL, picture TEXT NOT NULL, "
           "target TEXT NOT NULL)",
           "INSERT INTO house_adverts (title, picture, target) VALUES "
           "('FIGHT TWELVE CAPTAINS AT ONCE IN TEAM BATTLE', 'advert-team-battle', "
           "'https://broadside.invalid/team-battle'), "
           "('THE EMPRESS: SIXTEEN GUNS, ONE CAPTAIN', 'advert-empress', "
           "'https://broadside.invalid/shipyard'), "
           "('TELL A FRIEND, MEET THEM AT SEA', 'advert-friends', "
           "'https://broadside.invalid/invite')",
       }},
  };
  for (Migration& step : steps) {
    for (std::string& statement : step.statements) statement = ForDialect(statement, dialect);
  }
  return steps;
}

int Migrate(SqlDatabase& database) {
  int version = 0;
  for (const Migration& step : SchemaMigrations(database.Dialect())) {
    database.Transaction([&](SqlConnection& connection) {
      if (database.Dialect() == SqlDialect::kPostgres) {
        // Servers starting side by side on one database take turns at the schema.
        connection.Execute("SELECT pg_advisory_xact_lock(7400521)");
      }
      // Comes after the lock, so servers starting together on PostgreSQL do not create the table
      // at once. While the table is empty it has no maximum, which counts as version 0.
      connection.Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
      version = static_cast<int>(
          connection.QueryInt("SELECT MAX(version) FROM schema_version", {}).value_or(0));
      // The version is read again inside each transaction, so a server that waited for the lock
      // sees what the other one recorded and skips it. A database at version 2 passes steps 1 and
      // 2 here and runs 3 and 4.
      if (version >= step.version) return;
      for (const std::string& statement : step.statements) connection.Execute(statement);
      // Recorded in the same transaction as the statements, so a step and its record are kept or
      // undone together.
      connection.Run("INSERT INTO schema_version (version) VALUES ($1)",
                     {std::int64_t{step.version}});
      version = step.version;
    });
  }
  return version;
}

}  // namespace bs::backend
