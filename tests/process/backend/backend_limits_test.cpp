/*
 * Puts the backend under shortage and checks that it degrades in a defined way: oversized answers,
 * too many connections, no free descriptors, a locked database, a full disk and files it may not
 * write. Several tests look at the process from outside, through /proc, resource limits or a
 * second SQLite connection, and not just through its HTTP answers. Most run for the SQLite
 * parameter only, either because they manipulate the database file or because storage makes no
 * difference to them. What the machine does not permit, such as mounting, leads to a skip and not
 * to a failure.
 */
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "tests/process/backend/backend_fixture.h"

namespace bs::backend::test {
namespace {

using nlohmann::json;
using std::chrono::steady_clock;

// A small tmpfs of the test's own, for a full or a read-only file system. Mounting needs root;
// where it is not permitted the tests that need one skip.
class ScratchMount {
 public:
  ScratchMount(const std::filesystem::path& path, const std::string& size) : path_(path) {
    std::filesystem::create_directories(path_);
    // A failed mount leaves an ordinary directory behind, so callers must check Mounted() before
    // they rely on the size limit.
    mounted_ = Shell("mount -t tmpfs -o size=" + size + " tmpfs '" + path_.string() + "'");
  }
  ~ScratchMount() {
    // The -l option detaches the mount even while files on it are open, which happens when an
    // assertion leaves the test with the server still running. TearDown can then remove the
    // directory.
    if (mounted_) Shell("umount -l '" + path_.string() + "'");
  }
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly() { return Shell("mount -o remount,ro '" + path_.string() + "'"); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  static bool Shell(const std::string& command) {
    // Success means the command ran and exited with 0. Its error text is dropped, because a
    // refused mount is an expected outcome.
    return std::system((command + " 2>/dev/null").c_str()) == 0;
  }
  std::filesystem::path path_;
  bool mounted_ = false;
};

double SecondsSince(steady_clock::time_point start) {
  return std::chrono::duration<double>(steady_clock::now() - start).count();
}

// User and system CPU seconds the process has used.
double CpuSeconds(pid_t pid) {
  // The process must still exist; otherwise there is no text to cut the fields from.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The second field is the program name in parentheses and may itself contain spaces or brackets.
  // Searching for the last bracket and skipping it and the space after it makes field 3 the first
  // one read.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    // Fields 14 and 15 are the user and system time in clock ticks. With 100 ticks a second, 150
    // and 50 add up to 2.0 seconds.
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::size_t OpenDescriptors(pid_t pid) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    ++count;
  }
  return count;
}

using BackendLimitsTest = BackendTest;

TEST_P(BackendLimitsTest, TopAnswerWithDocumentsStaysWithinItsByteBoundAndKeepsEveryLatestName) {
  // 65536 bytes in all; a score's documents take at most a hundredth of that.
  StartServer({"--top-answer-limit", "65536"});
  std::string board = UniqueName("W");
  std::vector<std::string> users;
  // An ASSERT inside a lambda returns from the lambda only: a failed insert is reported, but the
  // test goes on.
  auto insert = [&](const std::string& session, const std::string& text) {
    ASSERT_EQ(
        Call("POST", "/v1/documents/USERDETAILS/UserName", {{"document", text}}, session).status,
        201);
  };
  for (int i = 0; i < 20; ++i) {
    users.push_back(UniqueName("big-"));
    std::string session = CreateUser(users.back());
    // Falling scores make scores[i] in the answer belong to users[i], which the checks below rely
    // on.
    ASSERT_EQ(SaveScore(session, board, users.back(), 1000 - i).status, 200);
    if (i == 0) {
      // The leader's large document, between two names, is more than a score may carry.
      insert(session, "OLDNAME");
      insert(session, std::string(30'000, 'x'));
      insert(session, "LEADER");
      continue;
    }
    // Twenty names for each of the other 19 players, numbered 0 to 19, so the one ending in -19 is
    // the newest.
    for (int d = 0; d < 20; ++d)
      insert(session, "NAME" + std::to_string(i) + "-" + std::to_string(d));
  }
  HttpAnswer top =
      Call("GET", "/v1/boards/" + board + "/top?n=20&db=USERDETAILS&collection=UserName");
  ASSERT_EQ(top.status, 200);
  EXPECT_LE(top.body.size(), 65536u);
  json answer = top.Json();
  EXPECT_EQ(answer["truncated"], true);
  json scores = answer["scores"];
  ASSERT_EQ(scores.size(), 20u);
  // A hundredth of 65536 is 655 bytes. LEADER fits, the 30,000 characters before it do not, and
  // the list ends there: OLDNAME is short enough but is not fetched from behind the large
  // document.
  ASSERT_EQ(scores[0]["documents"].size(), 1u);
  EXPECT_EQ(scores[0]["documents"][0]["document"], "LEADER");
  // Twenty names each would not fit: every score still shows its newest.
  std::size_t attached = 0;
  for (int i = 1; i < 20; ++i) {
    ASSERT_GE(scores[i]["documents"].size(), 1u) << "place " << i + 1;
    EXPECT_EQ(scores[i]["documents"].back()["document"], "NAME" + std::to_string(i) + "-19");
    attached += scores[i]["documents"].size();
  }
  // 380 names were stored for these players; fewer must have been attached, or the limit had no
  // effect.
  EXPECT_LT(attached, 19u * 20u);
  // Within the bound nothing is left out and nothing says so.
  HttpAnswer small =
      Call("GET", "/v1/boards/" + board + "/top?n=3&db=USERDETAILS&collection=Other");
  EXPECT_EQ(small.status, 200);
  // The field is absent and not set to false when nothing was cut.
  EXPECT_FALSE(small.Json().contains("truncated"));
}

TEST_P(BackendLimitsTest, ConnectionsBeyondTheCapsAreRefusedWithAReason) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "connections do not depend on the storage";
  // Three per address and six in all, so two addresses together can fill the server.
  StartServer({"--max-connections", "6", "--max-connections-per-address", "3"});
  auto health = [&](HttpTestClient& client) { return client.Send("GET", "/healthz", "", {}); };
  // The clients are kept in these lists because destroying one would close its connection and free
  // a place.
  std::vector<std::unique_ptr<HttpTestClient>> first, second;
  for (int i = 0; i < 3; ++i) {
    first.push_back(std::make_unique<HttpTestClient>(server_->Port(), "127.0.0.1"));
    ASSERT_EQ(health(*first.back()).status, 200);
  }
  HttpTestClient fourth(server_->Port(), "127.0.0.1");
  // The refusal is a complete HTTP answer with a code and a retry time, not just a closed
  // connection.
  HttpAnswer refused = health(fourth);
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.ErrorCode(), "too_many_connections");
  EXPECT_EQ(refused.headers["retry-after"], "1");
  // Another address still gets in, up to the cap of all.
  for (int i = 0; i < 3; ++i) {
    second.push_back(std::make_unique<HttpTestClient>(server_->Port(), "127.0.0.2"));
    ASSERT_EQ(health(*second.back()).status, 200);
  }
  // This address has no connection yet, so it can only be the total of six that refuses it.
  HttpTestClient third_address(server_->Port(), "127.0.0.3");
  EXPECT_EQ(health(third_address).ErrorCode(), "too_many_connections");
  // A closed connection makes room again.
  first.pop_back();
  HttpTestClient again(server_->Port(), "127.0.0.1");
  // The server learns of the closed connection in its own time, so this asks up to 50 times, 20 ms
  // apart.
  for (int i = 0; i < 50 && health(again).status != 200; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(health(again).status, 200);
}

TEST_P(BackendLimitsTest, IdleConnectionsGetTheShortIdleTimeOnlyNearTheCap) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "connections do not depend on the storage";
  StartServer({"--max-connections", "8", "--max-connections-per-address", "8",
               "--busy-idle-timeout", "1s"});
  std::vector<std::unique_ptr<HttpTestClient>> idle;
  for (int i = 0; i < 2; ++i) {
    idle.push_back(NewClient());
    ASSERT_EQ(idle.back()->Send("GET", "/healthz", "", {}).status, 200);
  }
  // The wait of 2.5 s is well beyond the short idle time of 1 s, so a server that applied it at
  // this load would be caught.
  EXPECT_FALSE(idle[0]->ClosedByServer(2500));  // two of eight: the usual minute
  for (int i = 0; i < 4; ++i) {
    idle.push_back(NewClient());
    ASSERT_EQ(idle.back()->Send("GET", "/healthz", "", {}).status, 200);
  }
  // Six of eight is near the cap: every idle connection goes after about a second.
  for (auto& client : idle) EXPECT_TRUE(client->ClosedByServer(4000));
  EXPECT_EQ(NewClient()->Send("GET", "/healthz", "", {}).status, 200);
}

// The cores this test may run on, by number.
std::multiset<std::string> UsableCores() {
  cpu_set_t cores;
  // If the query below fails, the set stays empty and the tests that use it skip.
  CPU_ZERO(&cores);
  ::sched_getaffinity(0, sizeof cores, &cores);
  // Core numbers are kept as text so the result compares directly with what SingleCoreThreads
  // reads from /proc.
  std::multiset<std::string> usable;
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &cores)) usable.insert(std::to_string(core));
  }
  return usable;
}

// The core of each of the process's threads that may run on one core only.
std::multiset<std::string> SingleCoreThreads(pid_t pid) {
  // A multiset keeps duplicates, so two threads bound to the same core make the comparison fail.
  std::multiset<std::string> kept;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("Cpus_allowed_list:", 0) != 0) continue;
      // 18 is the length of the label "Cpus_allowed_list:"; the blanks after it are skipped.
      std::string cores = line.substr(line.find_first_not_of(" \t", 18));
      // Several cores appear as "0-3" or "0,2". A value such as "2", with neither comma nor dash,
      // is a single core.
      if (cores.find_first_of(",-") == std::string::npos) kept.insert(cores);
    }
  }
  return kept;
}

TEST_P(BackendLimitsTest, GivenAsManyThreadsAsCoresEachEventLoopKeepsToACoreOfItsOwn) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "threads do not depend on the storage";
  std::multiset<std::string> usable = UsableCores();
  if (usable.size() < 2 || usable.size() > 8) GTEST_SKIP() << "runs on 2 to 8 cores";
  // BaseFlags already passes --threads 4; the test counts on this later value winning.
  StartServer({"--threads", std::to_string(usable.size())});
  // Connections go to the loops in turn: once each has an answer, every loop runs.
  std::vector<std::unique_ptr<HttpTestClient>> clients;
  for (std::size_t i = 0; i < usable.size(); ++i) {
    clients.push_back(NewClient());
    ASSERT_EQ(clients.back()->Send("GET", "/healthz", "", {}).status, 200);
  }
  // Equality asks for exactly one bound thread on each usable core. Threads that may run on
  // several cores are not in the set and do no harm.
  EXPECT_EQ(SingleCoreThreads(server_->Pid()), usable);
}

TEST_P(BackendLimitsTest, GivenMoreCoresThanThreadsTheSystemPlacesTheEventLoops) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "threads do not depend on the storage";
  std::multiset<std::string> usable = UsableCores();
  if (usable.size() < 3) GTEST_SKIP() << "runs on 3 cores or more";
  // Two threads on at least three cores: here no thread may be tied to a single core.
  StartServer({"--threads", "2"});
  std::vector<std::unique_ptr<HttpTestClient>> clients;
  for (int i = 0; i < 2; ++i) {
    clients.push_back(NewClient());
    ASSERT_EQ(clients.back()->Send("GET", "/healthz", "", {}).status, 200);
  }
  EXPECT_TRUE(SingleCoreThreads(server_->Pid()).empty());
}

TEST_P(BackendLimitsTest, OutOfDescriptorsTheServerNeitherSpinsNorLeavesClientsWaiting) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "connections do not depend on the storage";
  StartServer({"--busy-idle-timeout", "1s"});
  ASSERT_EQ(Client().Send("GET", "/healthz", "", {}).status, 200);
  // Leave the running server room for only a few more descriptors.
  rlimit limit{};
  // The limit is lowered from outside while the server runs. With 30 descriptors open it becomes
  // 34, far too few for the 24 connections that follow.
  limit.rlim_cur = limit.rlim_max = OpenDescriptors(server_->Pid()) + 4;
  ASSERT_EQ(::prlimit(server_->Pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
  std::vector<std::unique_ptr<HttpTestClient>> idle;
  for (int i = 0; i < 24; ++i) {
    idle.push_back(NewClient());
    // The kernel completes a connection while it waits in the listen queue, so connecting can
    // succeed even when the server has no descriptor left to accept it.
    idle.back()->Connect();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Measured after the rush has settled. A loop that kept retrying a failing accept would use
  // close to the full two seconds; 0.5 leaves room for ordinary work.
  double cpu_before = CpuSeconds(server_->Pid());
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_LT(CpuSeconds(server_->Pid()) - cpu_before, 0.5) << "the accept loop spins";
  // A fresh request is answered at once: told to come back, or served once idle connections
  // have been let go; never left waiting in the listen queue.
  auto start = steady_clock::now();
  int status = 0;
  // Tries again for up to 15 s, since the idle connections must first run out their 1 s before
  // places become free.
  while (status != 200 && SecondsSince(start) < 15) {
    auto asked = steady_clock::now();
    HttpAnswer fresh = NewClient()->Send("GET", "/healthz", "", {});
    EXPECT_LT(SecondsSince(asked), 2.0);
    status = fresh.status;
    if (status != 200) {
      EXPECT_EQ(fresh.ErrorCode(), "too_many_connections") << fresh.body;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  EXPECT_EQ(status, 200);
}

TEST_P(BackendLimitsTest, ReadsAndHealthDoNotWaitForWritesHeldUpByTheDatabaseLock) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "holds the SQLite file's write lock";
  StartServer();
  std::string user = UniqueName("lock-");
  std::string session = CreateUser(user);
  std::string board = UniqueName("W");
  ASSERT_EQ(SaveScore(session, board, user, 5).status, 200);
  // Another process holds the database's write lock for a while.
  sqlite3* holder = nullptr;
  // Skips the "sqlite:" prefix to get the plain file path.
  ASSERT_EQ(sqlite3_open(db_.substr(7).c_str(), &holder), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto locked = steady_clock::now();
  std::atomic<int> written{0};
  std::vector<std::thread> writers;
  // Eight writers against the four threads of BaseFlags: if a waiting write blocked its event
  // loop, there would be enough of them to hold up all four.
  for (int i = 0; i < 8; ++i) {
    writers.emplace_back([&, i] {
      HttpTestClient client(server_->Port());
      json save = {{"data", "x"}, {"played_time_ms", 1}, {"description", "d"}};
      HttpAnswer answer = client.Send("PUT", "/v1/saves/" + user + "/g" + std::to_string(i),
                                      save.dump(), Headers(session));
      if (answer.status == 200) ++written;
    });
  }
  // Gives the writers time to reach the lock before the reads are timed.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (const std::string& target : {std::string("/healthz"), "/v1/boards/" + board + "/top"}) {
    for (int i = 0; i < 4; ++i) {
      auto start = steady_clock::now();
      // A new connection each time, so the four rounds do not all depend on the thread that serves
      // one connection.
      HttpAnswer answer = NewClient()->Send("GET", target, "", Headers());
      EXPECT_EQ(answer.status, 200) << target << ": " << answer.body;
      EXPECT_LT(SecondsSince(start), 1.0) << target << " waited for the writers";
    }
  }
  // This thread lets go of the lock only after the reads are done, so none of them can have been
  // answered because the lock went away.
  std::this_thread::sleep_until(locked + std::chrono::milliseconds(2500));
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  for (std::thread& writer : writers) writer.join();
  // The writes were delayed but none was lost or refused.
  EXPECT_EQ(written, 8);
}

TEST_P(BackendLimitsTest, FullDiskShowsInHealthAndWritesComeBackWhenSpaceReturns) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "fills a file system of its own";
  ScratchMount disk(dir_ / "disk", "3m");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  // Moves the database onto the small disk; this has to happen before StartServer, which reads
  // db_.
  db_ = "sqlite:" + (disk.Path() / "backend.db").string();
  StartServer();
  std::string user = UniqueName("full-");
  std::string session = CreateUser(user);
  json save = {{"data", std::string(40'000, 'd')}, {"played_time_ms", 1}, {"description", "d"}};
  auto write = [&](int i) {
    return Call("PUT", "/v1/saves/" + user + "/g" + std::to_string(i), save, session).status;
  };
  ASSERT_EQ(write(0), 200);
  std::filesystem::path filler = disk.Path() / "filler";
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  std::string chunk(65536, 'f');
  // Writes until the file system takes no more bytes.
  while (::write(fd, chunk.data(), chunk.size()) > 0) {
  }
  ::close(fd);
  int status = 200;
  // The first writes may still fit into space the database already holds, so it goes on until one
  // fails, with 39 attempts at most.
  for (int i = 1; i < 40 && status == 200; ++i) status = write(i);
  EXPECT_EQ(status, 500);
  HttpAnswer health = Client().Send("GET", "/healthz", "", {});
  EXPECT_EQ(health.status, 503);
  EXPECT_NE(health.body.find("writes are failing"), std::string::npos) << health.body;

  std::filesystem::remove(filler);
  auto freed = steady_clock::now();
  // Health is polled for up to 10 s, as the recovery need not show in the very first answer.
  while (Client().Send("GET", "/healthz", "", {}).status != 200 && SecondsSince(freed) < 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(Client().Send("GET", "/healthz", "", {}).status, 200);
  EXPECT_EQ(write(50), 200);
  // A restart on the same file shows that the failed writes left a database the server can open
  // and write.
  StartServer();
  EXPECT_EQ(write(51), 200);
  EXPECT_EQ(Client().Send("GET", "/healthz", "", {}).status, 200);
  // Ends the server here because the local disk object is destroyed, and unmounted, before
  // TearDown runs.
  clients_.clear();
  server_.reset();
}

TEST_P(BackendLimitsTest, DatabaseFileTheServerMayNotWriteIsRefusedAtStartWithTheReason) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "about the SQLite file";
  // A first, normal run creates the database file, so the second start meets an existing file it
  // cannot write.
  StartServer();
  CreateUser(UniqueName("ro-"));
  server_->Stop(SIGTERM);
  std::filesystem::path file = db_.substr(7);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  // Root writes any file whatever its mode: then the server runs as nobody, as a service would.
  std::vector<std::string> prefix;
  if (::geteuid() == 0) {
    // Hands the directory to nobody, so that the file's mode is what stops the server and not the
    // owner of the directory.
    if (std::system(("chown -R nobody '" + dir_.string() + "' 2>/dev/null").c_str()) != 0) {
      GTEST_SKIP() << "no user nobody to run the server as";
    }
    prefix = {"runuser", "-u", "nobody", "--"};
  }
  // Runs a server that is expected to exit by itself, which StartServer is not meant for.
  FinishedRun run = RunBackendToTheEnd(prefix, BaseFlags());
  // If runuser itself complained, the output says nothing about the backend.
  if (run.output.find("runuser") != std::string::npos) GTEST_SKIP() << run.output;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  EXPECT_NE(WEXITSTATUS(run.status), 0) << run.output;
  EXPECT_NE(run.output.find("cannot write the SQLite database"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("not writable for this user"), std::string::npos) << run.output;
  // The refusal has to come before the server announces that it accepts connections.
  EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
}

TEST_P(BackendLimitsTest, DatabaseOnAReadOnlyFileSystemIsRefusedAtStartWithTheReason) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "about the SQLite file";
  ScratchMount disk(dir_ / "disk", "8m");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  db_ = "sqlite:" + (disk.Path() / "backend.db").string();
  StartServer();
  CreateUser(UniqueName("rofs-"));
  server_->Stop(SIGTERM);
  // The server must have stopped by now: a file system cannot be made read-only while a file on it
  // is open for writing.
  ASSERT_TRUE(disk.MakeReadOnly());
  // No change of user is needed here, since a read-only mount stops root as well.
  FinishedRun run = RunBackendToTheEnd({}, BaseFlags());
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  EXPECT_NE(WEXITSTATUS(run.status), 0) << run.output;
  EXPECT_NE(run.output.find("is mounted read-only"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Storage, BackendLimitsTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace bs::backend::test
