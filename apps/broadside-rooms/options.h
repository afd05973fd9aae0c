#pragma once
// The command line of broadside-rooms.

#include <optional>
#include <string>
#include <vector>

#include "net/rooms/server/server_settings.h"

namespace bs::net::rooms {

struct ParsedOptions {
  ServerSettings settings;
  bool help = false;
  std::string error;  // empty when the command line was fine
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
extern const char* const kUsage;

}  // namespace bs::net::rooms
