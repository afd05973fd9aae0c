// broadside-rooms: the room server that online battles meet in.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/broadside-rooms/options.h"
#include "net/rooms/server/room_server.h"

// Exit codes: 0 after help or a normal stop, 1 when the server cannot start, 2 for bad options.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bs::net::rooms::ParsedOptions options =
      bs::net::rooms::ParseOptions(args, [](std::string_view name) {
        // A string_view need not end in a zero byte, which getenv requires, hence the copy into a
        // string.
        const char* value = std::getenv(std::string(name).c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      });
  if (options.help) {
    std::cout << bs::net::rooms::kUsage;
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << "broadside-rooms: " << options.error << "\n" << bs::net::rooms::kUsage;
    return 2;
  }
  bs::net::rooms::RoomServer server(options.settings);
  // Must succeed before the port is printed: with port 0 the real port is known only once the
  // server has bound it.
  if (!server.Start()) {
    std::cerr << "broadside-rooms: " << server.error() << "\n";
    return 1;
  }
  // Tests and scripts read the bound port from this line.
  std::cout << "broadside-rooms listening on " << options.settings.host << " port " << server.port()
            << (server.tls() ? " (tls)" : " (plain)") << std::endl;
  // Blocks until the server stops, so the line after it marks the end of service.
  server.Run();
  std::cout << "broadside-rooms stopped" << std::endl;
  return 0;
}
