/*
 * Takes the number of players for a team battle from one environment variable, and keeps the
 * struct's default when it is unset, empty or rejected.
 */
#include "scenes/team_battle_settings.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace bs {

TeamBattleSettings TeamBattleSettingsFromEnvironment(Log& log) {
  TeamBattleSettings settings;
  const char* value = std::getenv("BROADSIDE_TEAM_PLAYERS");
  if (value == nullptr || *value == '\0') return settings;
  const std::string_view text(value);
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The end check refuses trailing text: "8x" parses as 8 but stops at the x, so it is rejected
  // whole.
  if (error != std::errc() || end != text.data() + text.size() || parsed < 1 ||
      parsed > TeamBattleSettings::kMostPlayers) {
    log.Warn("BROADSIDE_TEAM_PLAYERS=\"" + std::string(text) +
             "\" is not a number of participants from 1 to 10; the scene's own is kept");
    return settings;
  }
  settings.NumberOfPlayers = parsed;
  return settings;
}

}  // namespace bs
