/*
 * Starts from the struct's defaults and overwrites just the fields whose variables hold valid
 * seconds, so a bad value costs a warning and not the scene.
 */
#include "scenes/battle_map_settings.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace bs {
namespace {

constexpr int kDaySeconds = 24 * 60 * 60;

// The whole seconds a setting names, or nothing (logged) when it is set to anything else.
bool ReadSeconds(const char* name, Log& log, int& seconds) {
  const char* value = std::getenv(name);
  // Unset and empty both mean "not set", so neither is logged.
  if (value == nullptr || *value == '\0') return false;
  const std::string_view text(value);
  int parsed = 0;
  // Parsing stops at the first character that is not a digit, so the end must be checked too:
  // "90s" gives 90 but is refused, as are "0" and "86401".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < 1 ||
      parsed > kDaySeconds) {
    log.Warn(std::string(name) + "=\"" + std::string(text) +
             "\" is not a number of seconds from 1 to 86400; the scene's own is kept");
    return false;
  }
  seconds = parsed;
  return true;
}

}  // namespace

BattleMapSettings BattleMapSettingsFromEnvironment(Log& log) {
  BattleMapSettings settings;
  int seconds = 0;
  if (ReadSeconds("BROADSIDE_MATCH_SECONDS", log, seconds)) {
    settings.MapTimeInSeconds = seconds;
    settings.FirstMatchSeconds = seconds;
  }
  if (ReadSeconds("BROADSIDE_PAUSE_SECONDS", log, seconds)) {
    settings.RestartMapTimeInSeconds = seconds;
  }
  return settings;
}

}  // namespace bs
