/*
 * Kills the backend with SIGKILL while several clients are writing, restarts it on the same
 * database and checks that the writes it had confirmed are still there. The writer threads note
 * what they sent and what was acknowledged; the main thread compares those notes with the server's
 * answers after the restart.
 */
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <set>
#include <thread>

#include "tests/process/backend/backend_fixture.h"

namespace bs::backend::test {
namespace {

using nlohmann::json;

// Returns "ok" for a sound file. Without the create flag a missing file is an error and not a new,
// empty database that would pass. Write access lets SQLite recover from a journal the killed
// process left behind.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          return 0;
        },
        &result, nullptr);
  }
  // Needed after a failed open too, as SQLite may still have allocated the handle.
  sqlite3_close(db);
  return result;
}

using BackendCrashTest = BackendTest;

TEST_P(BackendCrashTest, KilledDuringWriteBurstKeepsEveryAcknowledgedWrite) {
  StartServer();
  std::string board = UniqueName("W");
  constexpr int kWriters = 8;
  std::vector<std::string> users, sessions;
  for (int i = 0; i < kWriters; ++i) {
    users.push_back(UniqueName("k-"));
    sessions.push_back(CreateUser(users.back()));
  }
  std::atomic<int> acknowledged{0};
  std::atomic<int> running{kWriters};
  // Slot i is written by writer i alone and read after the join, so plain values suffice.
  std::vector<long long> last_acked(kWriters, 0);
  std::vector<long long> last_sent(kWriters, 0);
  std::vector<std::set<std::string>> acked_documents(kWriters);
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      // Counts the writer out on each way out of the lambda.
      struct Leaving {
        std::atomic<int>& running;
        ~Leaving() { --running; }
      } leaving{running};
      HttpTestClient client(server_->Port());
      for (long long value = 1;; ++value) {
        try {
          // Noted before sending, while last_acked follows the answer. If the kill hits value 57,
          // the server may hold 56 or 57.
          last_sent[i] = value;
          json score = {{"user_name", users[i]}, {"score", value}};
          HttpAnswer saved = client.Send("POST", "/v1/boards/" + board + "/scores", score.dump(),
                                         Headers(sessions[i]));
          if (saved.status != 200) return;
          last_acked[i] = value;
          json document = {{"document", "{\"n\":" + std::to_string(value) + "}"}};
          HttpAnswer inserted = client.Send("POST", "/v1/documents/CRASH/Burst", document.dump(),
                                            Headers(sessions[i]));
          if (inserted.status != 201) return;
          acked_documents[i].insert(inserted.Json()["documents"][0]["id"].get<std::string>());
          ++acknowledged;
        } catch (const std::runtime_error&) {
          return;  // the server is gone
        }
      }
    });
  }
  while (acknowledged < 400 && running == kWriters) std::this_thread::yield();
  // Must be read before the kill, which makes the writers leave. The assertion waits until after
  // the joins, because destroying a joinable thread ends the program.
  bool all_writing = running == kWriters;
  server_->Stop(SIGKILL);
  for (std::thread& writer : writers) writer.join();
  ASSERT_TRUE(all_writing) << "a writer stopped before the server was killed";

  if (GetParam() == "sqlite") {
    // Drops the seven characters of "sqlite:".
    EXPECT_EQ(IntegrityCheck(db_.substr(7)), "ok");
  }
  StartServer();
  EXPECT_EQ(Client().Send("GET", "/healthz", "", {}).status, 200);
  for (int i = 0; i < kWriters; ++i) {
    HttpAnswer rank = Call("GET", "/v1/boards/" + board + "/ranks/" + users[i]);
    ASSERT_EQ(rank.status, 200) << rank.body;
    long long value = rank.Json()["scores"][0]["value"];
    EXPECT_GE(value, last_acked[i]) << "writer " << i;
    EXPECT_LE(value, last_sent[i]) << "writer " << i;
    json documents = Call("GET", "/v1/documents/CRASH/Burst?owner=" + users[i]).Json()["documents"];
    // A list of 100 counts as a full page of the newest documents, so smaller ids are not looked
    // for.
    std::set<std::string> stored;
    for (const json& d : documents) stored.insert(d["id"].get<std::string>());
    for (const std::string& id : acked_documents[i]) {
      if (stored.size() == 100 && id < *stored.begin()) continue;  // older than one page
      EXPECT_TRUE(stored.count(id)) << "document " << id << " of writer " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Storage, BackendCrashTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace bs::backend::test
