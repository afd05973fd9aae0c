#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/password_hasher.h"

namespace bs::backend {

// The service's settings. Each comes from a command-line flag (--name VALUE or --name=VALUE) or,
// when the flag is absent, from the environment variable BROADSIDE_BACKEND_NAME (upper case,
// dashes as underscores).
struct Settings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 8480;
  std::string db = "sqlite:broadside-backend.db";
  std::optional<std::string> version_text;
  std::optional<std::string> version_file;
  std::string api_key;
  std::string api_secret;
  std::int64_t session_ttl_ms = 24 * 3600 * 1000;
  std::size_t sessions_per_user = 10;
  std::size_t max_sessions = 100000;
  std::size_t body_limit = 65536;
  // The largest top-N answer; documents attached to its scores are left out beyond it.
  std::size_t top_answer_limit = 1 << 20;
  std::size_t document_cache_limit = 16 << 20;
  int login_failures_per_user = 5;
  int login_failures_per_address = 50;
  std::int64_t login_window_ms = 15 * 60 * 1000;
  // I/O threads, and as many for writes; 0: one per core the process may run on, at most 4.
  int threads = 0;
  int max_connections = 4096;
  int max_connections_per_address = 128;
  std::int64_t idle_timeout_ms = 60'000;
  // The idle time a kept-alive connection gets while the server is near its connection cap.
  std::int64_t busy_idle_timeout_ms = 5'000;
  int db_connections = 8;
  // Passwords and session ids travel in this plain HTTP: beyond the machine only behind a TLS
  // proxy, which the operator confirms with this setting.
  bool allow_plain_remote = false;
  // The TLS proxy's address: a login from it counts under the client the proxy names in
  // X-Forwarded-For.
  std::optional<std::string> trusted_proxy;
  // The folder of the built web page, served at every path that is not the API's; none: no page.
  std::optional<std::string> web_root;
  PasswordHasher::Limits password_hash_limits = PasswordHasher::Limits::kInteractive;
};

struct SettingsResult {
  std::optional<Settings> settings;
  std::string error;  // why the settings were refused
  bool help = false;  // --help was asked for
};

using Environment = std::function<std::optional<std::string>(const std::string& name)>;

SettingsResult ParseSettings(const std::vector<std::string>& args, const Environment& env);

// "300ms", "10s", "5m", "24h", "7d", or a number of seconds.
std::optional<std::int64_t> ParseDurationMs(const std::string& text);

std::string SettingsHelp();

}  // namespace bs::backend
