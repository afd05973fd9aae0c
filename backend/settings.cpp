/*
 * Turns command-line arguments and environment variables into one checked Settings. ParseSettings
 * first gathers raw texts by flag name in a map, from the arguments and then from the environment
 * for names still absent, so the later checks need not know where a value came from. It then moves
 * each text into a Settings that starts from its defaults, and the first problem ends the work
 * with an error text and no settings. A new setting needs its name in FlagNames, its check in
 * ParseSettings and its line in SettingsHelp.
 */
#include "backend/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>
#include <system_error>

#include "backend/client_address.h"

namespace bs::backend {
namespace {

// The one list that both the argument loop and the environment lookup go by. A name missing here
// is refused as a flag and never asked of the environment, so a check for it further down would
// find nothing.
const std::vector<std::string>& FlagNames() {
  static const std::vector<std::string> names = {"listen",
                                                 "db",
                                                 "version-text",
                                                 "version-file",
                                                 "api-key",
                                                 "api-secret",
                                                 "session-ttl",
                                                 "sessions-per-user",
                                                 "max-sessions",
                                                 "body-limit",
                                                 "top-answer-limit",
                                                 "document-cache-limit",
                                                 "login-failures-per-user",
                                                 "login-failures-per-address",
                                                 "login-window",
                                                 "threads",
                                                 "max-connections",
                                                 "max-connections-per-address",
                                                 "idle-timeout",
                                                 "busy-idle-timeout",
                                                 "db-connections",
                                                 "password-hash-limits",
                                                 "allow-plain-remote",
                                                 "trusted-proxy",
                                                 "web-root"};
  return names;
}

std::string EnvName(const std::string& flag) {
  std::string name = "BROADSIDE_BACKEND_";
  for (char c : flag) name.push_back(c == '-' ? '_' : static_cast<char>(std::toupper(c)));
  return name;
}

// Takes the text only when from_chars uses all of it: "10x", " 10", "+10" and an empty text give
// nothing, and so does a number too large for 64 bits. A minus sign is accepted, so callers check
// the lower bound themselves.
std::optional<std::int64_t> ParseWhole(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Tries the suffixes in turn and scales the whole number before the one that fits: "5m" misses ms
// and s, matches m and gives 5 * 60000 = 300000. Zero, negative numbers, fractions such as "1.5h"
// and a suffix alone give nothing.
std::optional<std::int64_t> ParseDurationMs(const std::string& text) {
  static const std::vector<std::pair<std::string, std::int64_t>> kUnits = {
      {"ms", 1}, {"s", 1000}, {"m", 60'000}, {"h", 3'600'000}, {"d", 86'400'000}};
  for (const auto& [suffix, scale] : kUnits) {
    if (text.size() > suffix.size() && text.ends_with(suffix)) {
      std::string number = text.substr(0, text.size() - suffix.size());
      if (auto value = ParseWhole(number); value && *value > 0 && *value < (1LL << 40)) {
        return *value * scale;
      }
      // Text ending in ms also ends in s, but what stands before that s ends in m and is no
      // number, so no later unit could fit.
      if (suffix == "ms") return std::nullopt;
    }
  }
  if (auto value = ParseWhole(text); value && *value > 0 && *value < (1LL << 40)) {
    return *value * 1000;
  }
  return std::nullopt;
}

// The result has one of three shapes: help set, an error text, or settings filled in. Arguments
// are read left to right and the first one that decides ends the call, so --help after an unknown
// flag still gives the error.
SettingsResult ParseSettings(const std::vector<std::string>& args, const Environment& env) {
  SettingsResult result;
  std::map<std::string, std::string> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Answered before the required keys are looked at, so help works with nothing configured.
    if (arg == "--help" || arg == "-h") {
      result.help = true;
      return result;
    }
    if (!arg.starts_with("--")) {
      result.error = "unexpected argument: " + arg;
      return result;
    }
    std::string name = arg.substr(2);
    std::string value;
    // Splits at the first equals sign, so the value may hold more of them, as a database URL with
    // parameters does. "--db=" gives an empty value, which still counts as given and keeps the
    // environment from being asked.
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: in "--db --help" the text --help
      // becomes the value of db. The increment keeps the loop from reading it again as a flag.
      value = args[++i];
    } else {
      result.error = "--" + name + " needs a value";
      return result;
    }
    const auto& names = FlagNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      result.error = "unknown flag --" + name;
      return result;
    }
    // A flag given twice keeps its last value.
    given[name] = value;
  }
  for (const std::string& name : FlagNames()) {
    if (given.count(name) == 0) {
      if (auto value = env(EnvName(name))) given[name] = *value;
    }
  }

  Settings s;
  // result.settings is still empty whenever this runs, since it is filled only after the last
  // check, so a caller sees an error and no half-read settings.
  auto fail = [&](const std::string& why) {
    result.error = why;
    return result;
  };
  // An absent name is a success that leaves out at its default; false means the text is no whole
  // number or lies outside low to high, both ends included. The cast follows the range check, so
  // the bounds passed in must fit the type of out.
  auto whole = [&](const std::string& name, std::int64_t low, std::int64_t high,
                   auto& out) -> bool {
    auto found = given.find(name);
    if (found == given.end()) return true;
    auto value = ParseWhole(found->second);
    if (!value || *value < low || *value > high) return false;
    out = static_cast<std::remove_reference_t<decltype(out)>>(*value);
    return true;
  };
  auto duration = [&](const std::string& name, std::int64_t& out) -> bool {
    auto found = given.find(name);
    if (found == given.end()) return true;
    auto value = ParseDurationMs(found->second);
    if (!value) return false;
    out = *value;
    return true;
  };

  if (auto found = given.find("listen"); found != given.end()) {
    const std::string& listen = found->second;
    // The last colon splits host from port, because an IPv6 host holds colons itself: "[::1]:8480"
    // gives "[::1]" and 8480. ":8480" has no host and is refused here; "localhost:" has an empty
    // port, which ParseWhole refuses.
    auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return fail("--listen must be HOST:PORT");
    auto port = ParseWhole(listen.substr(colon + 1));
    if (!port || *port < 0 || *port > 65535) return fail("--listen port must be 0 to 65535");
    s.host = listen.substr(0, colon);
    // Without its brackets the host compares equal to "::1" in the loopback test below.
    if (s.host.size() > 2 && s.host.front() == '[' && s.host.back() == ']') {
      s.host = s.host.substr(1, s.host.size() - 2);
    }
    s.port = static_cast<std::uint16_t>(*port);
  }
  if (auto found = given.find("db"); found != given.end()) s.db = found->second;
  if (auto found = given.find("version-text"); found != given.end()) s.version_text = found->second;
  if (auto found = given.find("version-file"); found != given.end()) s.version_file = found->second;
  if (s.version_text && s.version_file) {
    return fail("give --version-text or --version-file, not both");
  }
  // The default is set here and not in Settings, so that the check above can tell a given text
  // from the default one.
  if (!s.version_text && !s.version_file) s.version_text = "2.0";
  if (auto found = given.find("api-key"); found != given.end()) s.api_key = found->second;
  if (auto found = given.find("api-secret"); found != given.end()) s.api_secret = found->second;
  if (s.api_key.empty() || s.api_secret.empty()) {
    return fail(
        "--api-key and --api-secret (or BROADSIDE_BACKEND_API_KEY and "
        "BROADSIDE_BACKEND_API_SECRET) are required");
  }
  if (!duration("session-ttl", s.session_ttl_ms)) return fail("--session-ttl is not a duration");
  if (!duration("login-window", s.login_window_ms)) {
    return fail("--login-window is not a duration");
  }
  if (!whole("body-limit", 256, 64 << 20, s.body_limit)) {
    return fail("--body-limit must be 256 to 67108864 bytes");
  }
  if (!whole("sessions-per-user", 1, 1000, s.sessions_per_user)) {
    return fail("--sessions-per-user must be 1 to 1000");
  }
  if (!whole("max-sessions", 1, 10'000'000, s.max_sessions)) {
    return fail("--max-sessions must be 1 to 10000000");
  }
  if (!whole("top-answer-limit", 65536, 256 << 20, s.top_answer_limit)) {
    return fail("--top-answer-limit must be 65536 to 268435456 bytes");
  }
  // The 64-bit operand is needed because 4 << 30 does not fit a 32-bit int. Unlike the other byte
  // limits, this one may be 0.
  if (!whole("document-cache-limit", 0, std::int64_t{4} << 30, s.document_cache_limit)) {
    return fail("--document-cache-limit must be 0 to 4294967296 bytes");
  }
  if (!whole("login-failures-per-user", 1, 1'000'000, s.login_failures_per_user) ||
      !whole("login-failures-per-address", 1, 1'000'000, s.login_failures_per_address)) {
    return fail("--login-failures-per-user and --login-failures-per-address must be 1 or more");
  }
  if (!whole("threads", 1, 256, s.threads)) return fail("--threads must be 1 to 256");
  if (!whole("max-connections", 1, 1'000'000, s.max_connections) ||
      !whole("max-connections-per-address", 1, 1'000'000, s.max_connections_per_address)) {
    return fail("--max-connections and --max-connections-per-address must be 1 to 1000000");
  }
  if (!duration("idle-timeout", s.idle_timeout_ms)) return fail("--idle-timeout is not a duration");
  if (!duration("busy-idle-timeout", s.busy_idle_timeout_ms)) {
    return fail("--busy-idle-timeout is not a duration");
  }
  if (!whole("db-connections", 1, 256, s.db_connections)) {
    return fail("--db-connections must be 1 to 256");
  }
  if (auto found = given.find("password-hash-limits"); found != given.end()) {
    auto limits = PasswordHasher::ParseLimits(found->second);
    if (!limits) return fail("--password-hash-limits must be interactive or minimum");
    s.password_hash_limits = *limits;
  }
  if (auto found = given.find("allow-plain-remote"); found != given.end()) {
    // Other words such as "true" or "yes" are refused, not read as off.
    if (found->second != "0" && found->second != "1") {
      return fail("--allow-plain-remote must be 0 or 1");
    }
    s.allow_plain_remote = found->second == "1";
  }
  if (auto found = given.find("trusted-proxy"); found != given.end()) {
    s.trusted_proxy = CanonicalAddress(found->second);
    if (!s.trusted_proxy) return fail("--trusted-proxy must be an IP address such as 10.0.0.2");
  }
  if (auto found = given.find("web-root"); found != given.end()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(found->second, ec)) {
      return fail("--web-root must be the folder of the built page: " + found->second);
    }
    s.web_root = found->second;
  }
  bool loopback = s.host == "localhost" || s.host == "::1" || s.host.starts_with("127.");
  if (!loopback && !s.allow_plain_remote) {
    return fail("--listen " + s.host +
                " is reachable from other machines over plain HTTP; put a TLS proxy in front and "
                "confirm with --allow-plain-remote 1");
  }
  result.settings = s;
  return result;
}

// The names and defaults are written out by hand here, so a default changed in Settings, or the
// version text set in ParseSettings, must be changed here too.
std::string SettingsHelp() {
  return "broadside-backend: accounts, documents, scoreboards, saved games and the version text\n"
         "Flags (each also read from BROADSIDE_BACKEND_<NAME> when absent):\n"
         "  --listen HOST:PORT            address to listen on (default 127.0.0.1:8480; port 0 "
         "= any free port)\n"
         "  --db URL                      sqlite:PATH (default sqlite:broadside-backend.db) or "
         "postgresql://...\n"
         "  --version-text TEXT           text served at /version.txt (default 2.0)\n"
         "  --version-file PATH           serve this file's content at /version.txt instead\n"
         "  --api-key KEY                 service client API key (required)\n"
         "  --api-secret SECRET           service client secret key (required)\n"
         "  --session-ttl DURATION        session lifetime (default 24h; 300ms, 10s, 5m, 2h, 7d)\n"
         "  --sessions-per-user N         live sessions per user; a login drops the oldest "
         "(default 10)\n"
         "  --max-sessions N              live sessions in all (default 100000)\n"
         "  --body-limit BYTES            largest request body (default 65536)\n"
         "  --top-answer-limit BYTES      largest top-N answer with documents (default 1048576)\n"
         "  --document-cache-limit BYTES  memory for documents of top scores, and as much again "
         "for "
         "written top answers (default 16777216)\n"
         "  --login-failures-per-user N   failed logins per user name per window (default 5)\n"
         "  --login-failures-per-address N  failed logins per client address (default 50)\n"
         "  --login-window DURATION       window of the failed-login counts (default 15m)\n"
         "  --threads N                   I/O threads, and as many for writes (default one per "
         "core the process may run on, at most 4)\n"
         "  --max-connections N           open connections (default 4096, at most what the "
         "descriptor limit allows)\n"
         "  --max-connections-per-address N  open connections from one address (default 128)\n"
         "  --idle-timeout DURATION       keep-alive wait for the next request (default 60s)\n"
         "  --busy-idle-timeout DURATION  the same near the connection cap (default 5s)\n"
         "  --db-connections N            PostgreSQL connections (default 8)\n"
         "  --password-hash-limits L      interactive (default) or minimum (tests only)\n"
         "  --allow-plain-remote 1        listen beyond loopback (behind a TLS proxy)\n"
         "  --trusted-proxy ADDR          TLS proxy's address: logins through it count under the\n"
         "                                client in X-Forwarded-For (its last entry)\n"
         "  --web-root FOLDER             serve the built web page (build/web/page) from this\n"
         "                                folder at every path that is not the API's\n";
}

}  // namespace bs::backend
