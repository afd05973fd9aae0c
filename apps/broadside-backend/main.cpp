/*
 * Runs the backend server from start to stop. The command line and environment become settings,
 * from which Serve builds the storage, the score boards, the login parts, two work queues, the API
 * and the HTTP server, and then blocks in the server's loop. The parts are locals of Serve, each
 * declared after those it is handed, so they are destroyed in the reverse order. With a PostgreSQL
 * database a change feed also carries other servers' commits into the boards, the sessions and the
 * API.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/api.h"
#include "backend/http_server.h"
#include "backend/settings.h"
#include "backend/static_files.h"
#include "backend/storage/postgres_change_feed.h"
#include "backend/usable_cores.h"

namespace {

// Limits how long Serve waits for the boards to catch up; after that the server starts regardless.
constexpr auto kCatchUpAtStart = std::chrono::seconds(10);
// More event loops than cores only adds wake-ups and switches between them.
constexpr int kMostDefaultThreads = 4;

// Blocks for the server's whole life. A std::exception thrown while building or running the parts
// leaves here and is reported by main.
int Serve(const bs::backend::Settings& settings) {
  using namespace bs::backend;
  std::unique_ptr<Storage> storage = OpenStorage(settings.db, settings.db_connections);
  // On PostgreSQL other servers may share the database and announce what they commit.
  bool shared = IsPostgresUrl(settings.db);
  Scoreboards scoreboards(*storage, shared);
  scoreboards.Load();
  Clock clock = SystemClock();
  Sessions sessions(*storage, clock, settings.session_ttl_ms,
                    {settings.sessions_per_user, settings.max_sessions}, shared);
  LoginThrottle throttle(settings.login_failures_per_user, settings.login_failures_per_address,
                         settings.login_window_ms);
  PasswordHasher hasher(settings.password_hash_limits);
  Metrics metrics(Api::RouteNames());
  // hardware_concurrency may return 0 when it cannot tell, so at least 2 is assumed and the
  // halving below never gives an empty pool: 1 core gives 1 thread, 6 give 3, 16 give 4.
  unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  WorkQueue slow_work(static_cast<int>(std::min(4u, cores / 2)));
  // A positive setting wins; otherwise the usable cores count, up to 4. The same number sizes the
  // writes queue and the HTTP server.
  int threads =
      settings.threads > 0 ? settings.threads : std::min(UsableCores(), kMostDefaultThreads);
  WorkQueue writes(threads);
  Api api({settings.api_key, settings.api_secret, settings.version_text, settings.version_file,
           settings.trusted_proxy, settings.top_answer_limit, settings.document_cache_limit},
          {*storage, scoreboards, sessions, throttle, hasher, metrics, slow_work, writes, clock});
  // Declared before the server, which gets a plain pointer to it, or null when no web root is set.
  std::optional<StaticFiles> page;
  if (settings.web_root) {
    page.emplace(*settings.web_root);
    std::fprintf(stderr, "backend: serving the web page from %s\n", settings.web_root->c_str());
  }
  HttpServer server(
      api, {settings.host, settings.port, threads, settings.body_limit,
            static_cast<std::size_t>(settings.max_connections),
            static_cast<std::size_t>(settings.max_connections_per_address),
            std::chrono::milliseconds(settings.idle_timeout_ms),
            std::chrono::milliseconds(settings.busy_idle_timeout_ms), page ? &*page : nullptr});
  // Its handlers hold references to the locals above, so it is declared last and goes first, also
  // when an exception unwinds.
  std::unique_ptr<PostgresChangeFeed> feed;
  if (shared) {
    feed = std::make_unique<PostgresChangeFeed>(
        settings.db,
        ChangeHandlers{
            [&] { scoreboards.Listening(); }, [&] { scoreboards.LostTrack(); },
            [&](std::int64_t change_seq) { scoreboards.ChangedElsewhere(change_seq); },
            [&](std::string_view hash) { sessions.Forget(hash); },
            [&](std::string_view db, std::string_view collection, std::string_view owner) {
              api.DocumentsChanged(db, collection, owner);
            }});
    // Serve once the boards hold what was committed up to now; a feed that cannot listen yet
    // leaves ranks answering catching_up until it can.
    auto give_up = std::chrono::steady_clock::now() + kCatchUpAtStart;
    while (!scoreboards.Current() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::fprintf(stderr, "backend: schema version %d, %lld scores on the boards\n",
               storage->SchemaVersion(), static_cast<long long>(scoreboards.ScoreCount()));
  std::printf("broadside-backend listening on %s:%u\n", settings.host.c_str(),
              static_cast<unsigned>(server.Port()));
  // Output to a pipe is buffered, so without the flush a waiting script would not see the line
  // while the server runs.
  std::fflush(stdout);
  server.Run();
  // Dropped before the shutdowns because its handlers call into the boards, the sessions and the
  // API.
  feed.reset();
  // Answer what is in flight while the I/O objects still exist.
  writes.Shutdown();
  slow_work.Shutdown();
  scoreboards.Shutdown();
  std::fprintf(stderr, "backend: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // An unset variable becomes nullopt, which keeps it apart from one that is set but empty.
  auto result = bs::backend::ParseSettings(args, [](const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  });
  if (result.help) {
    std::fputs(bs::backend::SettingsHelp().c_str(), stdout);
    return 0;
  }
  // Exit code 2 means bad settings; 1 is kept for failures while serving.
  if (!result.settings) {
    std::fprintf(stderr, "broadside-backend: %s\n", result.error.c_str());
    return 2;
  }
  try {
    return Serve(*result.settings);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "broadside-backend: %s\n", error.what());
    return 1;
  }
}
