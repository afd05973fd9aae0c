#pragma once
// The command line of broadside-rooms.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/rooms/server/server_settings.h"

namespace bs::net::rooms {

struct ParsedOptions {
  ServerSettings settings;
  bool help = false;
  std::string error;  // empty when the command line was fine
};

// The environment's value of a setting, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// "BROADSIDE_ROOMS_ALLOWED_ORIGINS" from the environment gives the allowed origins unless the
// command line does.
ParsedOptions ParseOptions(const std::vector<std::string>& args,
                           const EnvironmentLookup& environment);
extern const char* const kUsage;

}  // namespace bs::net::rooms
