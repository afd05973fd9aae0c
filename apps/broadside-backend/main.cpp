#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "backend/api.h"
#include "backend/http_server.h"
#include "backend/settings.h"

namespace {

int Serve(const bs::backend::Settings& settings) {
  using namespace bs::backend;
  std::unique_ptr<Storage> storage = OpenStorage(settings.db, settings.db_connections);
  Scoreboards scoreboards(*storage);
  scoreboards.Load();
  Clock clock = SystemClock();
  Sessions sessions(*storage, clock, settings.session_ttl_ms,
                    {settings.sessions_per_user, settings.max_sessions});
  LoginThrottle throttle(settings.login_failures_per_user, settings.login_failures_per_address,
                         settings.login_window_ms);
  PasswordHasher hasher(settings.password_hash_limits);
  Metrics metrics(Api::RouteNames());
  unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  WorkQueue slow_work(static_cast<int>(std::min(4u, cores / 2)));
  Api api({settings.api_key, settings.api_secret, settings.version_text, settings.version_file,
           settings.trusted_proxy, settings.top_answer_limit, settings.document_cache_limit},
          {*storage, scoreboards, sessions, throttle, hasher, metrics, slow_work, clock});
  HttpServer server(api, {settings.host, settings.port, settings.threads, settings.body_limit,
                          static_cast<std::size_t>(settings.max_connections),
                          static_cast<std::size_t>(settings.max_connections_per_address),
                          std::chrono::milliseconds(settings.idle_timeout_ms),
                          std::chrono::milliseconds(settings.busy_idle_timeout_ms)});
  std::fprintf(stderr, "backend: schema version %d, %lld scores on the boards\n",
               storage->SchemaVersion(), static_cast<long long>(scoreboards.ScoreCount()));
  std::printf("broadside-backend listening on %s:%u\n", settings.host.c_str(),
              static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  server.Run();
  // Answer what is in flight while the I/O objects still exist.
  slow_work.Shutdown();
  scoreboards.Shutdown();
  std::fprintf(stderr, "backend: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto result = bs::backend::ParseSettings(args, [](const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  });
  if (result.help) {
    std::fputs(bs::backend::SettingsHelp().c_str(), stdout);
    return 0;
  }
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
