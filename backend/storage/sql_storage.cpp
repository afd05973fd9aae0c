/*
 * Implements Storage for both SQL engines with one set of statements, branching on the dialect
 * only where scores are batched or locked and where notices are sent. Reads go straight to the
 * database, while writes pass through Noting, which records whether they succeed. A background
 * thread sleeps while writes work and, after a failure, repeats a harmless write until one
 * succeeds. On PostgreSQL, changes to scores and documents and explicitly dropped sessions are
 * announced inside the transaction that makes them. OpenStorage picks the engine from the URL.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "backend/storage/migrations.h"
#include "backend/storage/postgres_change_feed.h"
#include "backend/storage/postgres_database.h"
#include "backend/storage/sqlite_database.h"
#include "backend/storage/storage.h"

namespace bs::backend {
namespace {

// ReadDocument reads these by position, so the order here, there and in DocumentRecord must change
// together. NewestDocuments also relies on body being column 4.
constexpr const char* kDocumentColumns =
    "id, db, collection, owner, body, created_at_ms, updated_at_ms";

DocumentRecord ReadDocument(const SqlRow& row) {
  return {row.Int(0),    row.String(1), row.String(2), row.String(3),
          row.String(4), row.Int(5),    row.Int(6)};
}

// Expects the columns in the order of kSaveSelect.
SaveRecord ReadSave(const SqlRow& row) {
  return {row.String(0), row.String(1), row.String(2), row.Int(3),
          row.String(4), row.Int(5),    row.Int(6)};
}

// The order must match the column numbers in ReadScore.
constexpr const char* kScoreColumns =
    "id, board, period, user_name, value, reached_seq, created_at_ms, updated_at_ms, change_seq";

ScoreRecord ReadScore(const SqlRow& row) {
  return {row.Int(0),    row.String(1), static_cast<std::int32_t>(row.Int(2)),
          row.String(3), row.Int(4),    row.Int(5),
          row.Int(6),    row.Int(7),    row.Int(8)};
}

// Shared by the storage and the score writer. The bound is exclusive and the order rising, so a
// caller holding 41 gets 42 and up, and the last record visited carries the new highest
// change_seq.
void VisitScoresChangedAfter(SqlConnection& c, std::int64_t change_seq,
                             const Storage::ScoreVisit& visit) {
  c.Query(std::string("SELECT ") + kScoreColumns +
              " FROM scores WHERE change_seq > $1 ORDER BY change_seq",
          {change_seq}, [&](const SqlRow& row) { visit(ReadScore(row)); });
}

// Tells the other servers listening on a PostgreSQL database what a transaction changed; the
// notice travels when the transaction commits, and not at all when it rolls back.
void Announce(SqlConnection& c, SqlDialect dialect, std::string_view channel,
              std::string_view payload) {
  if (dialect != SqlDialect::kPostgres) return;
  c.Run("SELECT pg_notify($1, $2)", {channel, payload});
}

// On SQLite each update is its own statement (no round trip to pay); on PostgreSQL a batch's
// updates are gathered and sent as one statement when the batch ends, the last one per score
// winning, since each statement would cost a round trip to the server.
class SqlScoreWriter : public Storage::ScoreWriter {
 public:
  SqlScoreWriter(SqlConnection& connection, SqlDialect dialect)
      : c_(connection), dialect_(dialect) {}

  // Reads the table, so on PostgreSQL an Update made earlier in the same batch is not seen here
  // until Flush has sent it.
  void ForEachChangedAfter(std::int64_t change_seq, const Storage::ScoreVisit& visit) override {
    VisitScoresChangedAfter(c_, change_seq, visit);
  }

  // Sent at once on both engines, unlike Update, because the caller needs the id that the database
  // assigns.
  std::int64_t Insert(const ScoreRecord& score) override {
    // Remembers the top change_seq of the batch for the single notice that Flush sends.
    highest_change_ = std::max(highest_change_, score.change_seq);
    return c_
        .QueryInt(
            "INSERT INTO scores (board, period, user_name, value, reached_seq, "
            "created_at_ms, updated_at_ms, change_seq) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
            "RETURNING id",
            {score.board, std::int64_t{score.period}, score.user_name, score.value,
             score.reached_seq, score.created_at_ms, score.updated_at_ms, score.change_seq})
        .value_or(0);
  }

  void Update(std::int64_t id, std::int64_t value, std::int64_t reached_seq,
              std::int64_t change_seq, std::int64_t now_ms) override {
    highest_change_ = std::max(highest_change_, change_seq);
    if (dialect_ == SqlDialect::kSqlite) {
      c_.Run(
          "UPDATE scores SET value = $2, reached_seq = $3, updated_at_ms = $4, change_seq = $5 "
          "WHERE id = $1",
          {id, value, reached_seq, now_ms, change_seq});
      return;
    }
    // A second update of the same id replaces the whole entry, so each score appears once in the
    // statement built by Flush.
    pending_[id] = {value, reached_seq, change_seq, now_ms};
  }

  // Must run after the last Update and before the commit: it sends the gathered updates and then
  // the notice, both inside the caller's transaction.
  void Flush() {
    if (!pending_.empty()) {
      // Five PostgreSQL array literals grow in step, one element per score. Setting score 3 to 50
      // and score 9 to 20 gives ids {3,9} and values {50,20}. Whole numbers need no quoting or
      // escaping.
      std::string ids = "{", values = "{", seqs = "{", changes = "{", times = "{";
      for (const auto& [id, update] : pending_) {
        // A size of 1 means only the opening brace is there, so no comma goes before the first
        // element.
        if (ids.size() > 1) {
          for (std::string* array : {&ids, &values, &seqs, &changes, &times}) *array += ',';
        }
        ids += std::to_string(id);
        values += std::to_string(update.value);
        seqs += std::to_string(update.reached_seq);
        changes += std::to_string(update.change_seq);
        times += std::to_string(update.now_ms);
      }
      for (std::string* array : {&ids, &values, &seqs, &changes, &times}) *array += '}';
      // unnest pairs the arrays position by position into rows, and each row updates the score
      // with its id; an id that is not in the table changes nothing.
      c_.Run(
          "UPDATE scores AS s SET value = v.value, reached_seq = v.seq, change_seq = v.change, "
          "updated_at_ms = v.at FROM unnest($1::bigint[], $2::bigint[], $3::bigint[], "
          "$4::bigint[], $5::bigint[]) AS v(id, value, seq, change, at) WHERE s.id = v.id",
          {ids, values, seqs, changes, times});
      pending_.clear();
    }
    // Stays 0 when the batch wrote no score, and then no notice is sent. Inserts alone raise it
    // too, which is why this stands outside the block above.
    if (highest_change_ > 0) {
      Announce(c_, dialect_, kScoresChannel, std::to_string(highest_change_));
    }
  }

 private:
  // The braces in Update fill these by position, so the order of the fields matters.
  struct PendingUpdate {
    std::int64_t value;
    std::int64_t reached_seq;
    std::int64_t change_seq;
    std::int64_t now_ms;
  };
  SqlConnection& c_;
  SqlDialect dialect_;
  std::map<std::int64_t, PendingUpdate> pending_;
  std::int64_t highest_change_ = 0;
};

// The pause before each probe while writes are failing; no probes run while they succeed.
constexpr auto kProbeEvery = std::chrono::seconds(1);

// Besides the data itself, this keeps the health of writes: write_failure_ and stopping_ are
// guarded by health_mutex_, and health_changed_ wakes the prober when either needs its attention.
class SqlStorage : public Storage {
 public:
  explicit SqlStorage(std::unique_ptr<SqlDatabase> database)
      : database_(std::move(database)), schema_version_(Migrate(*database_)) {
    // The first probe runs before the thread exists, so a database that can be read but not
    // written stops the start with a clear message, and no thread is left to join.
    try {
      ProbeWrite();
    } catch (const StorageError& error) {
      throw StorageError(std::string("the database cannot be written: ") + error.what());
    }
    prober_ = std::thread([this] { RunProbes(); });
  }

  ~SqlStorage() override {
    {
      // Set under the mutex so that the prober cannot test the flag, miss the change and then
      // sleep through the notification.
      std::lock_guard lock(health_mutex_);
      stopping_ = true;
    }
    health_changed_.notify_all();
    // Waits for a probe already under way, since it uses the database and the members destroyed
    // after this.
    prober_.join();
  }

  int SchemaVersion() override { return schema_version_; }

  std::optional<std::string> WriteFailure() override {
    // The atomic flag spares the lock while all is well. If writes recover between this test and
    // the lock, the optional is already empty and the answer is still right.
    if (!failing_) return std::nullopt;
    std::lock_guard lock(health_mutex_);
    return write_failure_;
  }

  // Checks reading only; WriteFailure tells about writing. A failed query throws StorageError
  // instead of returning false.
  bool Ping() override {
    bool answered = false;
    database_->Read([&](SqlConnection& c) { answered = c.QueryInt("SELECT 1", {}) == 1; });
    return answered;
  }

  // The insert itself decides whether the name is free: RETURNING yields a row only when one was
  // inserted, so of two simultaneous calls for one name just one gets true.
  bool CreateUser(const UserRecord& user) override {
    bool created = false;
    Write([&](SqlConnection& c) {
      c.Query(
          "INSERT INTO users (user_name, password_hash, email, created_at_ms) "
          "VALUES ($1, $2, $3, $4) ON CONFLICT (user_name) DO NOTHING RETURNING user_name",
          {user.user_name, user.password_hash, user.email, user.created_at_ms},
          [&](const SqlRow&) { created = true; });
    });
    return created;
  }

  std::optional<UserRecord> FindUser(std::string_view user_name) override {
    std::optional<UserRecord> user;
    database_->Read([&](SqlConnection& c) {
      c.Query(
          "SELECT user_name, password_hash, email, created_at_ms FROM users WHERE user_name = $1",
          {user_name}, [&](const SqlRow& row) {
            user = UserRecord{row.String(0), row.String(1), row.String(2), row.Int(3)};
          });
    });
    return user;
  }

  // Dropping the old sessions and adding the new one share a transaction, so a failure leaves the
  // old ones in place.
  void CreateSession(std::string_view token_hash, const SessionRecord& session,
                     const std::vector<std::string>& dropped) override {
    Transaction([&](SqlConnection& c) {
      DeleteSessions(c, dropped);
      c.Run(
          "INSERT INTO sessions (token_hash, user_name, created_at_ms, expires_at_ms) "
          "VALUES ($1, $2, $3, $4)",
          {token_hash, session.user_name, session.created_at_ms, session.expires_at_ms});
    });
  }

  // Does not look at the expiry time; an expired session that has not been deleted is still
  // returned.
  std::optional<SessionRecord> FindSession(std::string_view token_hash) override {
    std::optional<SessionRecord> session;
    database_->Read([&](SqlConnection& c) {
      c.Query("SELECT user_name, created_at_ms, expires_at_ms FROM sessions WHERE token_hash = $1",
              {token_hash}, [&](const SqlRow& row) {
                session = SessionRecord{row.String(0), row.Int(1), row.Int(2)};
              });
    });
    return session;
  }

  // Visits the oldest sessions first. The visitor runs while the connection is lent out, so a
  // storage call made from it needs a second one from the pool.
  void ForEachSession(
      const std::function<void(const std::string&, const SessionRecord&)>& visit) override {
    database_->Read([&](SqlConnection& c) {
      c.Query(
          "SELECT token_hash, user_name, created_at_ms, expires_at_ms FROM sessions "
          "ORDER BY created_at_ms, expires_at_ms",
          {}, [&](const SqlRow& row) {
            visit(row.String(0), SessionRecord{row.String(1), row.Int(2), row.Int(3)});
          });
    });
  }

  void DeleteSessions(const std::vector<std::string>& token_hashes) override {
    Transaction([&](SqlConnection& c) { DeleteSessions(c, token_hashes); });
  }

  // The bound is exclusive: with now_ms at 5000 a session expiring at 4999 goes and one expiring
  // at 5000 stays. No notice is sent for these.
  void DeleteSessionsExpiredBefore(std::int64_t now_ms) override {
    Write([&](SqlConnection& c) {
      c.Run("DELETE FROM sessions WHERE expires_at_ms < $1", {now_ms});
    });
  }

  // Returns the row as stored, with the id the database assigned. Both times come from $5 and so
  // start out equal.
  DocumentRecord InsertDocument(std::string_view db, std::string_view collection,
                                std::string_view owner, std::string_view text,
                                std::int64_t now_ms) override {
    DocumentRecord document;
    Transaction([&](SqlConnection& c) {
      c.Query(std::string("INSERT INTO documents (db, collection, owner, body, created_at_ms, "
                          "updated_at_ms) VALUES ($1, $2, $3, $4, $5, $5) RETURNING ") +
                  kDocumentColumns,
              {db, collection, owner, text, now_ms},
              [&](const SqlRow& row) { document = ReadDocument(row); });
      AnnounceDocuments(c, db, collection, owner);
    });
    return document;
  }

  std::optional<DocumentRecord> FindDocument(std::int64_t id) override {
    std::optional<DocumentRecord> document;
    database_->Read([&](SqlConnection& c) {
      c.Query(std::string("SELECT ") + kDocumentColumns + " FROM documents WHERE id = $1", {id},
              [&](const SqlRow& row) { document = ReadDocument(row); });
    });
    return document;
  }

  // The caller gives only the id, so RETURNING supplies the db, collection and owner that the
  // notice needs. An unknown id changes nothing, announces nothing and raises no error.
  void UpdateDocument(std::int64_t id, std::string_view text, std::int64_t now_ms) override {
    Transaction([&](SqlConnection& c) {
      std::optional<DocumentRecord> changed;
      c.Query(std::string("UPDATE documents SET body = $2, updated_at_ms = $3 WHERE id = $1 "
                          "RETURNING ") +
                  kDocumentColumns,
              {id, text, now_ms}, [&](const SqlRow& row) { changed = ReadDocument(row); });
      if (changed) AnnounceDocuments(c, changed->db, changed->collection, changed->owner);
    });
  }

  // Without an owner the documents of all owners count towards the limit together.
  std::vector<DocumentRecord> QueryDocuments(std::string_view db, std::string_view collection,
                                             std::optional<std::string_view> owner,
                                             int limit) override {
    std::vector<DocumentRecord> documents;
    auto keep = [&](const SqlRow& row) { documents.push_back(ReadDocument(row)); };
    database_->Read([&](SqlConnection& c) {
      if (owner) {
        c.Query(std::string("SELECT ") + kDocumentColumns +
                    " FROM documents WHERE db = $1 AND collection = $2 AND owner = $3 "
                    "ORDER BY id DESC LIMIT $4",
                {db, collection, *owner, std::int64_t{limit}}, keep);
      } else {
        c.Query(std::string("SELECT ") + kDocumentColumns +
                    " FROM documents WHERE db = $1 AND collection = $2 ORDER BY id DESC LIMIT $3",
                {db, collection, std::int64_t{limit}}, keep);
      }
    });
    // The query runs newest first so that LIMIT keeps the newest; the caller gets them oldest
    // first. Of ids 1 to 5 with a limit of 3, it fetches 5, 4, 3 and returns 3, 4, 5.
    std::reverse(documents.begin(), documents.end());
    return documents;
  }

  // Bounded by count and by bytes of text. With a bound of 100 and texts of 40, 50 and 30 bytes
  // from the newest back, the first two fit at 90 and the third would make 120, so it is left out
  // and cut is set. A newest document that is too large by itself gives an empty run with cut set.
  // Reaching the count limit does not set cut.
  DocumentRun NewestDocuments(std::string_view db, std::string_view collection,
                              std::string_view owner, int limit,
                              std::size_t max_text_bytes) override {
    DocumentRun run;
    std::size_t bytes = 0;
    database_->Read([&](SqlConnection& c) {
      c.Query(std::string("SELECT ") + kDocumentColumns +
                  " FROM documents WHERE db = $1 AND collection = $2 AND owner = $3 "
                  "ORDER BY id DESC LIMIT $4",
              {db, collection, owner, std::int64_t{limit}}, [&](const SqlRow& row) {
                // Newest first: once one does not fit, the older ones are left out too.
                std::size_t size = row.Text(4).size();
                // Testing cut first keeps a small older document from slipping in behind a skipped
                // one, which would leave a gap in the run.
                if (run.cut || bytes + size > max_text_bytes) {
                  run.cut = true;
                  return;
                }
                bytes += size;
                run.documents.push_back(ReadDocument(row));
              });
    });
    std::reverse(run.documents.begin(), run.documents.end());
    return run;
  }

  void WriteScores(const std::function<void(ScoreWriter&)>& work) override {
    Transaction([&](SqlConnection& c) {
      if (database_->Dialect() == SqlDialect::kPostgres) {
        // The servers on one database write scores in turn: each batch numbers its changes
        // above every change committed before it, and commits before the next batch numbers.
        c.Execute("SELECT pg_advisory_xact_lock(7400522)");
      }
      SqlScoreWriter writer(c, database_->Dialect());
      work(writer);
      // If the work throws, this is skipped: the gathered updates are dropped with the writer and
      // the transaction rolls back.
      writer.Flush();
    });
  }

  // Visits the whole table in no particular order. On PostgreSQL the full result is held in memory
  // before the first visit.
  void ForEachScore(const ScoreVisit& visit) override {
    database_->Read([&](SqlConnection& c) {
      c.Query(std::string("SELECT ") + kScoreColumns + " FROM scores", {},
              [&](const SqlRow& row) { visit(ReadScore(row)); });
    });
  }

  void ForEachScoreChangedAfter(std::int64_t change_seq, const ScoreVisit& visit) override {
    database_->Read([&](SqlConnection& c) { VisitScoresChangedAfter(c, change_seq, visit); });
  }

  // Returns the save, creating an empty one first if there is none. DO NOTHING leaves an existing
  // save untouched, and the select then reads whichever row is there.
  SaveRecord OpenSave(std::string_view player, std::string_view name,
                      std::int64_t now_ms) override {
    SaveRecord save;
    Write([&](SqlConnection& c) {
      c.Run(
          "INSERT INTO saves (player, name, data, played_time_ms, description, created_at_ms, "
          "updated_at_ms) VALUES ($1, $2, '', 0, '', $3, $3) ON CONFLICT (player, name) DO NOTHING",
          {player, name, now_ms});
      c.Query(std::string(kSaveSelect), {player, name},
              [&](const SqlRow& row) { save = ReadSave(row); });
    });
    return save;
  }

  // Unlike OpenSave, this creates nothing and reports a missing save as nullopt.
  std::optional<SaveRecord> FindSave(std::string_view player, std::string_view name) override {
    std::optional<SaveRecord> save;
    database_->Read([&](SqlConnection& c) {
      c.Query(std::string(kSaveSelect), {player, name},
              [&](const SqlRow& row) { save = ReadSave(row); });
    });
    return save;
  }

  // Inserts or overwrites in one statement. An existing save keeps its original created_at_ms, as
  // the update part leaves that column out.
  void WriteSave(const SaveRecord& save) override {
    Write([&](SqlConnection& c) {
      c.Run(
          "INSERT INTO saves (player, name, data, played_time_ms, description, created_at_ms, "
          "updated_at_ms) VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (player, name) DO "
          "UPDATE SET data = excluded.data, played_time_ms = excluded.played_time_ms, "
          "description = excluded.description, updated_at_ms = excluded.updated_at_ms",
          {save.player, save.name, save.data, save.played_time_ms, save.description,
           save.created_at_ms, save.updated_at_ms});
    });
  }

  // Goes round the adverts by id: with ids 1, 3 and 7, after 3 comes 7 and after 7 comes 1 again.
  // The CASE sorts the larger ids first and falls back to the smallest when there are none. An
  // empty table gives nullopt.
  std::optional<HouseAdvertRecord> NextHouseAdvert(std::int64_t after) override {
    std::optional<HouseAdvertRecord> advert;
    database_->Read([&](SqlConnection& c) {
      c.Query(
          "SELECT id, title, picture, target FROM house_adverts "
          "ORDER BY CASE WHEN id > $1 THEN 0 ELSE 1 END, id LIMIT 1",
          {after}, [&](const SqlRow& row) {
            advert = HouseAdvertRecord{row.Int(0), row.String(1), row.String(2), row.String(3)};
          });
    });
    return advert;
  }

  void InsertEvent(std::string_view name, std::string_view parameters_json,
                   std::optional<std::string_view> user_name, std::int64_t now_ms) override {
    Write([&](SqlConnection& c) {
      // Both arms are spelled as SqlValue because a string_view and nullptr have no common type;
      // an event without a user is stored with SQL NULL.
      SqlValue user = user_name ? SqlValue(*user_name) : SqlValue(nullptr);
      c.Run(
          "INSERT INTO usage_events (name, parameters, user_name, created_at_ms) "
          "VALUES ($1, $2, $3, $4)",
          {name, parameters_json, user, now_ms});
    });
  }

 private:
  // Every write goes through these two, which keep WriteFailure up to date.
  void Write(const SqlDatabase::Work& work) {
    Noting([&] { database_->Write(work); });
  }
  void Transaction(const SqlDatabase::Work& work) {
    Noting([&] { database_->Transaction(work); });
  }
  // Runs one write and records how it went. Every StorageError counts as failing writes, a refused
  // statement as much as a lost connection, and is passed on to the caller. Other exceptions pass
  // through without touching the state.
  template <class Work>
  void Noting(const Work& work) {
    try {
      work();
    } catch (const StorageError& error) {
      {
        std::lock_guard lock(health_mutex_);
        // Logged only when writes start to fail, while the stored reason below is replaced at
        // every failure.
        if (!write_failure_)
          std::fprintf(stderr, "backend: writes are failing: %s\n", error.what());
        write_failure_ = error.what();
        failing_ = true;
      }
      health_changed_.notify_all();
      throw;
    }
    // A successful write takes the lock only if a failure is on record.
    if (failing_) {
      std::lock_guard lock(health_mutex_);
      // Several writers may get here at once; the first clears the reason, so the recovery is
      // logged once.
      if (write_failure_) std::fprintf(stderr, "backend: writes succeed again\n");
      write_failure_.reset();
      failing_ = false;
    }
  }

  // A write that changes nothing but reaches the disk like any other: the same rows again.
  void ProbeWrite() {
    // Going through Write lets Noting record the outcome, so a probe that succeeds clears the
    // failure by itself.
    Write([](SqlConnection& c) { c.Run("UPDATE schema_version SET version = version", {}); });
  }

  // Holds the mutex except while waiting or probing, so each test of stopping_ and write_failure_
  // is made under it.
  void RunProbes() {
    std::unique_lock lock(health_mutex_);
    while (!stopping_) {
      if (!write_failure_) {
        // Sleeps without a time limit until a write fails or the storage is destroyed; the loop
        // then looks at the state afresh.
        health_changed_.wait(lock, [&] { return stopping_ || write_failure_.has_value(); });
        continue;
      }
      health_changed_.wait_for(lock, kProbeEvery, [&] { return stopping_; });
      if (stopping_) break;
      // Noting locks the same mutex, which is not recursive, so probing with it held would
      // deadlock.
      lock.unlock();
      try {
        ProbeWrite();
      } catch (const StorageError&) {
        // Still failing; WriteFailure holds the newest reason.
      }
      lock.lock();
    }
  }

  // Drops the sessions and tells the other servers, which hold the live ones in memory.
  void DeleteSessions(SqlConnection& c, const std::vector<std::string>& token_hashes) {
    std::string payload;
    for (const std::string& hash : token_hashes) {
      c.Run("DELETE FROM sessions WHERE token_hash = $1", {hash});
      // Notices are bounded in size: a long list goes in several.
      if (payload.size() + hash.size() + 1 > kNoticeBytes) {
        // The test counts the comma as well. With hashes of 64 characters, 107 of them take 6954
        // bytes and one more would make 7019, so the 108th starts the next notice.
        Announce(c, database_->Dialect(), kSessionsChannel, payload);
        payload.clear();
      }
      if (!payload.empty()) payload += ',';
      payload += hash;
    }
    // Sends what is left over; an empty list sends nothing.
    if (!payload.empty()) Announce(c, database_->Dialect(), kSessionsChannel, payload);
  }

  void AnnounceDocuments(SqlConnection& c, std::string_view db, std::string_view collection,
                         std::string_view owner) {
    // Names whose documents changed but carries no text, so the notice does not grow with the
    // document.
    std::string payload;
    payload.append(db).append("\n").append(collection).append("\n").append(owner);
    Announce(c, database_->Dialect(), kDocumentsChannel, payload);
  }

  // Stays below the 8000 bytes that PostgreSQL by default sets as the limit for a notice, with
  // room to spare.
  static constexpr std::size_t kNoticeBytes = 7000;

  // ReadSave takes these columns by position. The parameters are the player and then the name, in
  // both places that use it.
  static constexpr const char* kSaveSelect =
      "SELECT player, name, data, played_time_ms, description, created_at_ms, updated_at_ms "
      "FROM saves WHERE player = $1 AND name = $2";

  // Must stay declared before schema_version_: members are initialised in this order, and Migrate
  // needs the open database.
  std::unique_ptr<SqlDatabase> database_;
  int schema_version_;
  // Mirrors whether write_failure_ is set, so that it can be tested without the lock; it is
  // changed only with the mutex held.
  std::atomic<bool> failing_{false};
  std::mutex health_mutex_;
  std::condition_variable health_changed_;
  std::optional<std::string> write_failure_;
  bool stopping_ = false;
  std::thread prober_;
};

}  // namespace

std::unique_ptr<Storage> MakeSqlStorage(std::unique_ptr<SqlDatabase> database) {
  return std::make_unique<SqlStorage>(std::move(database));
}

// rfind with position 0 can match only at the start, which makes it a prefix test. Both spellings
// of the scheme are accepted.
bool IsPostgresUrl(const std::string& url) {
  return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

// The connection count matters only for PostgreSQL; SQLite takes just the path. Any other URL
// throws invalid_argument.
std::unique_ptr<Storage> OpenStorage(const std::string& url, int connections) {
  if (url.rfind("sqlite:", 0) == 0) {
    // Skips the 7 characters of the prefix, so sqlite:data/game.db opens data/game.db.
    std::string path = url.substr(7);
    if (path.empty()) throw std::invalid_argument("--db sqlite: needs a file path");
    return MakeSqlStorage(std::make_unique<SqliteDatabase>(path));
  }
  if (IsPostgresUrl(url)) {
    return MakeSqlStorage(std::make_unique<PostgresDatabase>(url, connections));
  }
  throw std::invalid_argument("--db must be sqlite:PATH or postgresql://...");
}

}  // namespace bs::backend
