#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/storage/records.h"
#include "backend/storage/sql_connection.h"

namespace bs::backend {

// Everything the service keeps, behind one interface with the same behaviour on SQLite and
// PostgreSQL. Failures raise StorageError.
class Storage {
 public:
  virtual ~Storage() = default;

  // The schema version after the migrations that ran at opening.
  virtual int SchemaVersion() = 0;
  virtual bool Ping() = 0;
  // Why writes are failing (a full disk, a read-only database, a lost connection), or none when
  // the last one succeeded. While they fail, a small write is tried every second, so the answer
  // clears by itself when the cause goes away.
  virtual std::optional<std::string> WriteFailure() = 0;

  // False when the user name is taken.
  virtual bool CreateUser(const UserRecord& user) = 0;
  virtual std::optional<UserRecord> FindUser(std::string_view user_name) = 0;

  // Sessions are kept by a hash of their id, never by the id itself. Making one drops the
  // listed others in the same transaction.
  virtual void CreateSession(std::string_view token_hash, const SessionRecord& session,
                             const std::vector<std::string>& dropped) = 0;
  virtual std::optional<SessionRecord> FindSession(std::string_view token_hash) = 0;
  // Every stored session, oldest first.
  virtual void ForEachSession(
      const std::function<void(const std::string& token_hash, const SessionRecord&)>& visit) = 0;
  virtual void DeleteSessions(const std::vector<std::string>& token_hashes) = 0;
  virtual void DeleteSessionsExpiredBefore(std::int64_t now_ms) = 0;

  virtual DocumentRecord InsertDocument(std::string_view db, std::string_view collection,
                                        std::string_view owner, std::string_view text,
                                        std::int64_t now_ms) = 0;
  virtual std::optional<DocumentRecord> FindDocument(std::int64_t id) = 0;
  virtual void UpdateDocument(std::int64_t id, std::string_view text, std::int64_t now_ms) = 0;
  // The newest `limit` documents of the collection (of one owner when given), oldest first.
  virtual std::vector<DocumentRecord> QueryDocuments(std::string_view db,
                                                     std::string_view collection,
                                                     std::optional<std::string_view> owner,
                                                     int limit) = 0;

  // The owner's newest documents, at most `limit` and their texts at most `max_text_bytes`
  // together: what one score of a top-N answer may carry.
  virtual DocumentRun NewestDocuments(std::string_view db, std::string_view collection,
                                      std::string_view owner, int limit,
                                      std::size_t max_text_bytes) = 0;

  using ScoreVisit = std::function<void(const ScoreRecord&)>;
  // Score writes of one batch, applied in one transaction: all of them or none. The batches of
  // every server on the database take turns, so a batch that first reads what changed since its
  // server last looked decides on the boards as they are.
  class ScoreWriter {
   public:
    virtual ~ScoreWriter() = default;
    // The scores whose change_seq is above the given one, lowest first.
    virtual void ForEachChangedAfter(std::int64_t change_seq, const ScoreVisit& visit) = 0;
    // Returns the new score's id.
    virtual std::int64_t Insert(const ScoreRecord& score) = 0;
    virtual void Update(std::int64_t id, std::int64_t value, std::int64_t reached_seq,
                        std::int64_t change_seq, std::int64_t now_ms) = 0;
  };
  virtual void WriteScores(const std::function<void(ScoreWriter&)>& work) = 0;
  virtual void ForEachScore(const ScoreVisit& visit) = 0;
  // The scores whose change_seq is above the given one, lowest first.
  virtual void ForEachScoreChangedAfter(std::int64_t change_seq, const ScoreVisit& visit) = 0;

  // Makes an empty record when there is none; returns the record as stored.
  virtual SaveRecord OpenSave(std::string_view player, std::string_view name,
                              std::int64_t now_ms) = 0;
  virtual std::optional<SaveRecord> FindSave(std::string_view player, std::string_view name) = 0;
  // Replaces data and metadata, making the record when there is none.
  virtual void WriteSave(const SaveRecord& save) = 0;

  // The house advert with the smallest id above `after`, else the one with the smallest id of
  // all (the rotation starts again); none when there is no house advert.
  virtual std::optional<HouseAdvertRecord> NextHouseAdvert(std::int64_t after) = 0;

  virtual void InsertEvent(std::string_view name, std::string_view parameters_json,
                           std::optional<std::string_view> user_name, std::int64_t now_ms) = 0;
};

// The storage on one SQL database, the schema brought up to date on opening. Refuses, with the
// database's reason, a database it cannot write.
std::unique_ptr<Storage> MakeSqlStorage(std::unique_ptr<SqlDatabase> database);

bool IsPostgresUrl(const std::string& url);

// "sqlite:PATH" or "postgresql://..." (also "postgres://...").
std::unique_ptr<Storage> OpenStorage(const std::string& url, int connections);

}  // namespace bs::backend
