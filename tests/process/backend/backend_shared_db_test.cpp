/*
 * Runs two backends on one PostgreSQL database and checks that a score saved through one is soon
 * ranked by the other. The fixture supplies the pieces: SetUp finds the database, Start launches a
 * backend on it, CreateUser gives a session, Save stores a score with that session, and Rank and
 * UntilRanked ask a backend for its view. The tests share the database, so boards and users get
 * unique names. Most checks that cross backends poll through UntilRanked, because news of a save
 * takes time to arrive; a check made without polling demands that the backend already knows.
 */
#include <libpq-fe.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/process/backend/backend_fixture.h"

namespace bs::backend::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A score saved through one backend is ranked by every other one sharing the database within
// this bound. Notices usually arrive within milliseconds; the bound leaves room for a loaded
// machine.
constexpr auto kBound = std::chrono::milliseconds(1000);

// Several backends on one PostgreSQL database; only where BROADSIDE_TEST_PG_URL names one.
class SharedDatabaseTest : public ::testing::Test {
 protected:
  // A skip raised in SetUp also keeps the test body from running, so db_ is set whenever a test
  // starts. An empty variable counts as unset.
  void SetUp() override {
    const char* url = std::getenv("BROADSIDE_TEST_PG_URL");
    if (url == nullptr || *url == '\0') GTEST_SKIP() << "BROADSIDE_TEST_PG_URL is not set";
    db_ = url;
  }

  // Every call launches another server on the same database. It comes back in a unique_ptr because
  // BackendProcess can be neither copied nor moved. The key and secret given here are the ones
  // Headers sends.
  std::unique_ptr<BackendProcess> Start() {
    return std::make_unique<BackendProcess>(
        std::vector<std::string>{"--db", db_, "--api-key", kApiKey, "--api-secret", kApiSecret,
                                 "--password-hash-limits", "minimum", "--threads", "4"});
  }

  // Without a session only the key pair is sent, which is what creating accounts and reading ranks
  // use; Save adds the user's session as a bearer token.
  static HttpTestClient::Headers Headers(const std::string& session = "") {
    HttpTestClient::Headers headers = {{"X-Api-Key", kApiKey}, {"X-Api-Secret", kApiSecret}};
    if (!session.empty()) headers.emplace_back("Authorization", "Bearer " + session);
    return headers;
  }
  // Checks with EXPECT because ASSERT cannot be used in a function that returns a value. After a
  // refused creation the test therefore goes on, and an answer without a session_id gives an empty
  // session.
  static std::string CreateUser(HttpTestClient& client, const std::string& user) {
    json body = {
        {"user_name", user}, {"password", "pw-1234567890"}, {"email", user + "@x.example"}};
    HttpAnswer answer = client.Send("POST", "/v1/users", body.dump(), Headers());
    EXPECT_EQ(answer.status, 201) << answer.body;
    return answer.Json().value("session_id", "");
  }
  // Hands the answer back unchecked, since the burst test has to treat a refused save as the end
  // of a writer and not as a failed test.
  static HttpAnswer Save(HttpTestClient& client, const std::string& session,
                         const std::string& board, const std::string& user, long long value) {
    json body = {{"user_name", user}, {"score", value}};
    return client.Send("POST", "/v1/boards/" + board + "/scores", body.dump(), Headers(session));
  }
  static HttpAnswer Rank(HttpTestClient& client, const std::string& board,
                         const std::string& user) {
    return client.Send("GET", "/v1/boards/" + board + "/ranks/" + user, "", Headers());
  }
  // How long until `client` ranks the user's score at `value` (or the bound and more if never).
  static Clock::duration UntilRanked(HttpTestClient& client, const std::string& board,
                                     const std::string& user, long long value) {
    // The callers come here after the save was answered, so the time measured runs from the
    // acknowledgement, not from the sending of the save.
    Clock::time_point start = Clock::now();
    // Gives up after 5 x 1000 ms. That is more than the one or two bounds the tests allow, so a
    // score that never shows up fails their comparison instead of hanging the test.
    while (Clock::now() - start < 5 * kBound) {
      HttpAnswer rank = Rank(client, board, user);
      // The status is checked first, so that the body of a refusal is never searched for scores.
      // The value must match exactly: a higher score saved for the same user during the wait would
      // make this run to the limit.
      if (rank.status == 200 && rank.Json()["scores"][0]["value"] == value) {
        return Clock::now() - start;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return 5 * kBound;
  }

  std::string db_;
};

TEST_F(SharedDatabaseTest, SavesThroughEitherBackendAreRankedByTheOtherWithinTheBound) {
  std::unique_ptr<BackendProcess> first = Start();
  std::unique_ptr<BackendProcess> second = Start();
  HttpTestClient a(first->Port());
  HttpTestClient b(second->Port());
  std::string board = UniqueName("W");
  // Accounts made on one backend sign their requests on the other as well.
  std::vector<std::string> users = {UniqueName("s-"), UniqueName("s-")};
  std::vector<std::string> sessions = {CreateUser(a, users[0]), CreateUser(b, users[1])};
  Clock::duration slowest{};
  // The rounds go through four cases: round 0 saves user 0 through a, round 1 user 0 through b,
  // round 2 user 1 through a, round 3 user 1 through b. Each user is thus saved through both
  // backends, whichever one made the account. Values climb from 100 to 139, so a poll cannot be
  // satisfied by a score from an earlier round.
  for (int round = 0; round < 40; ++round) {
    HttpTestClient& saver = round % 2 == 0 ? a : b;
    HttpTestClient& ranker = round % 2 == 0 ? b : a;
    int who = (round / 2) % 2;
    long long value = 100 + round;
    HttpAnswer saved = Save(saver, sessions[who], board, users[who], value);
    ASSERT_EQ(saved.status, 200) << saved.body;
    Clock::duration took = UntilRanked(ranker, board, users[who], value);
    ASSERT_LT(took, kBound) << "round " << round;
    slowest = std::max(slowest, took);
    // Both rank the two captains alike.
    json top_a = a.Send("GET", "/v1/boards/" + board + "/top?n=10", "", Headers()).Json();
    json top_b = b.Send("GET", "/v1/boards/" + board + "/top?n=10", "", Headers()).Json();
    EXPECT_EQ(top_a, top_b) << "round " << round;
  }
  std::printf("slowest agreement between the two backends: %.2f ms\n",
              std::chrono::duration<double, std::milli>(slowest).count());
}

// Both users reach 500, so only the order of the saves can separate them, and both backends must
// see the same order although each took one of the saves.
TEST_F(SharedDatabaseTest, EqualValuesRankByWhoReachedThemFirstAcrossBackends) {
  std::unique_ptr<BackendProcess> first = Start();
  std::unique_ptr<BackendProcess> second = Start();
  HttpTestClient a(first->Port());
  HttpTestClient b(second->Port());
  std::string board = UniqueName("W");
  std::string early = UniqueName("e-"), late = UniqueName("l-");
  std::string early_session = CreateUser(a, early), late_session = CreateUser(b, late);
  ASSERT_EQ(Save(a, early_session, board, early, 500).status, 200);
  ASSERT_EQ(Save(b, late_session, board, late, 500).status, 200);
  // Asked without waiting: by the time b has answered the save of the later user, it must already
  // count the earlier 500 that went through a. Backend a took no part in the second save, so it is
  // given the bound first.
  EXPECT_EQ(Rank(b, board, late).Json()["scores"][0]["rank"], 2);
  ASSERT_LT(UntilRanked(a, board, late, 500), kBound);
  EXPECT_EQ(Rank(a, board, early).Json()["scores"][0]["rank"], 1);
  EXPECT_EQ(Rank(a, board, late).Json()["scores"][0]["rank"], 2);
}

TEST_F(SharedDatabaseTest, BackendStartedLateRanksEverythingFromItsFirstAnswer) {
  std::unique_ptr<BackendProcess> first = Start();
  HttpTestClient a(first->Port());
  std::string board = UniqueName("W");
  std::vector<std::string> users;
  for (int i = 0; i < 5; ++i) {
    users.push_back(UniqueName("late-"));
    ASSERT_EQ(Save(a, CreateUser(a, users.back()), board, users.back(), 10 * i).status, 200);
  }
  std::unique_ptr<BackendProcess> second = Start();
  HttpTestClient b(second->Port());
  // Nothing is polled here, since the late backend must know the old scores from its first answer.
  // The values are 0, 10, 20, 30 and 40, so user 4 ranks 5 - 4 = 1 and user 0 ranks 5.
  for (int i = 0; i < 5; ++i) {
    HttpAnswer rank = Rank(b, board, users[i]);
    ASSERT_EQ(rank.status, 200) << rank.body;
    EXPECT_EQ(rank.Json()["scores"][0]["rank"], 5 - i);
  }
}

// Cuts the listening connection of one backend from the database's side. Other tests' backends
// on the same database server keep theirs.
void CutListener(const std::string& url, pid_t backend) {
  PGconn* connection = PQconnectdb(url.c_str());
  ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
  // The application name ends in the process id of the backend, which is how one backend's
  // listener is picked out of all sessions on the server.
  PGresult* result = PQexec(connection, ("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                         "WHERE application_name = 'broadside-backend changes " +
                                         std::to_string(backend) + "'")
                                            .c_str());
  EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(connection);
  // The query also succeeds when no session matches, so the row count is what proves that a
  // listener was there to cut.
  EXPECT_GE(PQntuples(result), 1);
  PQclear(result);
  PQfinish(connection);
}

TEST_F(SharedDatabaseTest, BackendWhoseListeningConnectionIsCutCatchesUpWithWhatItMissed) {
  std::unique_ptr<BackendProcess> first = Start();
  std::unique_ptr<BackendProcess> second = Start();
  HttpTestClient a(first->Port());
  HttpTestClient b(second->Port());
  std::string board = UniqueName("W");
  std::string user = UniqueName("cut-");
  std::string session = CreateUser(a, user);
  ASSERT_EQ(Save(a, session, board, user, 1).status, 200);
  // Waiting for the first score shows that b follows a's saves before its listener is cut;
  // otherwise a later success would say little about catching up.
  ASSERT_LT(UntilRanked(b, board, user, 1), kBound);
  CutListener(db_, second->Pid());
  ASSERT_EQ(Save(a, session, board, user, 2).status, 200);
  // Whatever b answers meanwhile, once it ranks again it ranks what was saved while it was deaf.
  EXPECT_LT(UntilRanked(b, board, user, 2), 2 * kBound);
  EXPECT_EQ(b.Send("GET", "/healthz", "", {}).status, 200);
}

// Eight writers save rising scores while one backend is killed. A save answered with 200 must
// survive; the one in flight at the kill may or may not have been stored.
TEST_F(SharedDatabaseTest, BackendKilledMidBurstLosesNoAcknowledgedWriteAndTheOtherAnswers) {
  std::unique_ptr<BackendProcess> first = Start();
  std::unique_ptr<BackendProcess> second = Start();
  std::string board = UniqueName("W");
  constexpr int kWriters = 8;
  std::vector<std::string> users, sessions;
  {
    HttpTestClient setup(first->Port());
    for (int i = 0; i < kWriters; ++i) {
      users.push_back(UniqueName("burst-"));
      sessions.push_back(CreateUser(setup, users.back()));
    }
  }
  std::atomic<int> acknowledged{0};
  std::atomic<int> running{kWriters};
  // Sized before the threads start and never resized. Each writer touches its own element and the
  // main thread reads them after the joins, so they need no lock.
  std::vector<long long> last_acked(kWriters, 0), last_sent(kWriters, 0);
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    // Half the writers save through the backend that will be killed, half through the other.
    int port = i % 2 == 0 ? first->Port() : second->Port();
    // The index and port are copied because they change or end with the loop, while the shared
    // vectors and counters are taken by reference. Each thread has its own client, as a client
    // holds a single connection and its unread bytes.
    writers.emplace_back([&, i, port] {
      HttpTestClient client(port);
      for (long long value = 1;; ++value) {
        try {
          // Noted before the request, while last_acked is noted after the 200. If the kill strikes
          // during value 57, sent is 57 and acknowledged 56, and the database may rightly hold
          // either.
          last_sent[i] = value;
          if (Save(client, sessions[i], board, users[i], value).status != 200) break;
          last_acked[i] = value;
          ++acknowledged;
        } catch (const std::runtime_error&) {
          break;  // the backend is gone
        }
        if (i % 2 == 1 && running < kWriters) break;  // the other backend's writers stop too
      }
      --running;
    });
  }
  while (acknowledged < 400 && running == kWriters) std::this_thread::yield();
  // Read before the kill, which itself makes writers stop. A lower count here means that one
  // failed early and the burst was not under way.
  bool all_writing = running == kWriters;
  first->Stop(SIGKILL);
  for (std::thread& writer : writers) writer.join();
  // Checked only after the joins: leaving the test while a thread is still joinable would end the
  // whole process.
  ASSERT_TRUE(all_writing) << "a writer stopped before the backend was killed";

  HttpTestClient b(second->Port());
  EXPECT_EQ(b.Send("GET", "/healthz", "", {}).status, 200);
  for (int i = 0; i < kWriters; ++i) {
    HttpAnswer rank = Rank(b, board, users[i]);
    ASSERT_EQ(rank.status, 200) << rank.body;
    long long value = rank.Json()["scores"][0]["value"];
    EXPECT_GE(value, last_acked[i]) << "writer " << i;
    EXPECT_LE(value, last_sent[i]) << "writer " << i;
  }
  // The killed backend's players go on through the other with their sessions.
  HttpAnswer saved = Save(b, sessions[0], board, users[0], last_sent[0] + 1);
  EXPECT_EQ(saved.status, 200) << saved.body;
}

}  // namespace
}  // namespace bs::backend::test
