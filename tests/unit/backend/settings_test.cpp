#include "backend/settings.h"

#include <gtest/gtest.h>

#include <map>

namespace bs::backend {
namespace {

SettingsResult Parse(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env = {}) {
  return ParseSettings(args, [&](const std::string& name) -> std::optional<std::string> {
    auto found = env.find(name);
    if (found == env.end()) return std::nullopt;
    return found->second;
  });
}

TEST(BackendSettingsTest, FlagsWinOverTheEnvironmentWhichFillsTheRest) {
  SettingsResult result = Parse({"--listen", "0.0.0.0:0", "--api-key=k", "--session-ttl", "2h"},
                                {{"BROADSIDE_BACKEND_ALLOW_PLAIN_REMOTE", "1"},
                                 {"BROADSIDE_BACKEND_API_KEY", "ignored"},
                                 {"BROADSIDE_BACKEND_API_SECRET", "from-env"},
                                 {"BROADSIDE_BACKEND_DB", "postgresql://db/broadside"},
                                 {"BROADSIDE_BACKEND_BODY_LIMIT", "1024"}});
  ASSERT_TRUE(result.settings) << result.error;
  const Settings& s = *result.settings;
  EXPECT_EQ(s.host, "0.0.0.0");
  EXPECT_EQ(s.port, 0);
  EXPECT_EQ(s.api_key, "k");
  EXPECT_EQ(s.api_secret, "from-env");
  EXPECT_EQ(s.db, "postgresql://db/broadside");
  EXPECT_EQ(s.body_limit, 1024u);
  EXPECT_EQ(s.session_ttl_ms, 2 * 3600 * 1000);
  EXPECT_EQ(s.version_text, "2.0");
  EXPECT_TRUE(s.allow_plain_remote);
}

TEST(BackendSettingsTest, MissingCredentialsAndBadValuesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string error_part;
  };
  std::vector<Case> cases = {
      {{"--api-key", "k"}, "--api-secret"},
      {{"--api-key", "k", "--api-secret", "s", "--listen", "nohost"}, "--listen"},
      {{"--api-key", "k", "--api-secret", "s", "--listen", "h:70000"}, "--listen"},
      {{"--api-key", "k", "--api-secret", "s", "--session-ttl", "soon"}, "--session-ttl"},
      {{"--api-key", "k", "--api-secret", "s", "--body-limit", "-1"}, "--body-limit"},
      {{"--api-key", "k", "--api-secret", "s", "--version-text", "2.0", "--version-file", "v"},
       "--version-file"},
      {{"--api-key", "k", "--api-secret", "s", "--colour", "blue"}, "--colour"},
      {{"--api-key", "k", "--api-secret", "s", "--password-hash-limits", "none"},
       "--password-hash-limits"},
      {{"--api-key", "k", "--api-secret", "s", "--listen", "0.0.0.0:8480"}, "--allow-plain-remote"},
      {{"--api-key", "k", "--api-secret", "s", "--listen", "[::]:8480"}, "--allow-plain-remote"},
      {{"--api-key", "k", "--api-secret", "s", "--sessions-per-user", "0"}, "--sessions-per-user"},
      {{"--api-key", "k", "--api-secret", "s", "--top-answer-limit", "100"}, "--top-answer-limit"},
      {{"--api-key", "k", "--api-secret", "s", "--max-connections", "0"}, "--max-connections"},
      {{"--api-key", "k", "--api-secret", "s", "--busy-idle-timeout", "x"}, "--busy-idle-timeout"},
  };
  for (const Case& c : cases) {
    SettingsResult result = Parse(c.args);
    EXPECT_FALSE(result.settings.has_value());
    EXPECT_NE(result.error.find(c.error_part), std::string::npos) << result.error;
  }
}

TEST(BackendSettingsTest, TrustedProxyIsAnAddressFromTheFlagOrTheEnvironment) {
  EXPECT_FALSE(Parse({"--api-key", "k", "--api-secret", "s"}).settings->trusted_proxy);
  EXPECT_EQ(Parse({"--api-key", "k", "--api-secret", "s", "--trusted-proxy", "10.0.0.2"})
                .settings->trusted_proxy,
            "10.0.0.2");
  EXPECT_EQ(Parse({"--api-key", "k", "--api-secret", "s"},
                  {{"BROADSIDE_BACKEND_TRUSTED_PROXY", "fd00:0::2"}})
                .settings->trusted_proxy,
            "fd00::2");
  SettingsResult named =
      Parse({"--api-key", "k", "--api-secret", "s", "--trusted-proxy", "proxy.local"});
  EXPECT_FALSE(named.settings.has_value());
  EXPECT_NE(named.error.find("--trusted-proxy"), std::string::npos) << named.error;
}

TEST(BackendSettingsTest, ResourceLimitsHaveDefaultsAndTakeFlags) {
  SettingsResult defaults = Parse({"--api-key", "k", "--api-secret", "s"});
  ASSERT_TRUE(defaults.settings) << defaults.error;
  EXPECT_EQ(defaults.settings->sessions_per_user, 10u);
  EXPECT_EQ(defaults.settings->max_sessions, 100000u);
  EXPECT_EQ(defaults.settings->top_answer_limit, 1u << 20);
  EXPECT_EQ(defaults.settings->document_cache_limit, 16u << 20);
  EXPECT_EQ(defaults.settings->max_connections, 4096);
  EXPECT_EQ(defaults.settings->max_connections_per_address, 128);
  EXPECT_EQ(defaults.settings->idle_timeout_ms, 60'000);
  EXPECT_EQ(defaults.settings->busy_idle_timeout_ms, 5'000);

  SettingsResult given = Parse({"--api-key",
                                "k",
                                "--api-secret",
                                "s",
                                "--sessions-per-user",
                                "3",
                                "--max-sessions",
                                "50",
                                "--top-answer-limit",
                                "65536",
                                "--document-cache-limit",
                                "0",
                                "--max-connections",
                                "8",
                                "--max-connections-per-address",
                                "2",
                                "--idle-timeout",
                                "20s",
                                "--busy-idle-timeout",
                                "500ms"});
  ASSERT_TRUE(given.settings) << given.error;
  EXPECT_EQ(given.settings->sessions_per_user, 3u);
  EXPECT_EQ(given.settings->max_sessions, 50u);
  EXPECT_EQ(given.settings->top_answer_limit, 65536u);
  EXPECT_EQ(given.settings->document_cache_limit, 0u);
  EXPECT_EQ(given.settings->max_connections, 8);
  EXPECT_EQ(given.settings->max_connections_per_address, 2);
  EXPECT_EQ(given.settings->idle_timeout_ms, 20'000);
  EXPECT_EQ(given.settings->busy_idle_timeout_ms, 500);
}

TEST(BackendSettingsTest, DurationsTakeUnitsOrSeconds) {
  EXPECT_EQ(ParseDurationMs("300ms"), 300);
  EXPECT_EQ(ParseDurationMs("10s"), 10'000);
  EXPECT_EQ(ParseDurationMs("5m"), 300'000);
  EXPECT_EQ(ParseDurationMs("7d"), 7LL * 86'400'000);
  EXPECT_EQ(ParseDurationMs("45"), 45'000);
  EXPECT_FALSE(ParseDurationMs("0s").has_value());
  EXPECT_FALSE(ParseDurationMs("ms").has_value());
  EXPECT_FALSE(ParseDurationMs("-5m").has_value());
}

}  // namespace
}  // namespace bs::backend
