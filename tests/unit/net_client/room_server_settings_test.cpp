/*
 * Checks how the client's WebSocket settings are built from named string values. Each case
 * supplies its values through a lookup function, so the real environment is never touched.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/websocket/room_server_settings.h"

namespace bs {
namespace {

struct SettingsCase {
  const char* what;
  // std::less<> lets find take the string_view directly, without building a std::string key.
  std::map<std::string, std::string, std::less<>> given;
  std::string address;
  std::string ca_file;
  bool allow_plain_remote;
};

TEST(RoomServerSettingsTest, TheClientsSettingsNameItsRoomServerAndHowItIsTrusted) {
  // An empty address or CA value gives the same result as a missing one, and plain remote
  // connections need exactly "1". The address is not checked at this stage: even "not an address"
  // passes through unchanged.
  const std::vector<SettingsCase> cases = {
      {"nothing set", {}, std::string(kDefaultRoomsUrl), "", false},
      {"empty values",
       {{"BROADSIDE_ROOMS_URL", ""}, {"BROADSIDE_ROOMS_CA", ""}},
       std::string(kDefaultRoomsUrl),
       "",
       false},
      {"a private TLS server",
       {{"BROADSIDE_ROOMS_URL", "wss://rooms.lan:8470/"}, {"BROADSIDE_ROOMS_CA", "lan-ca.pem"}},
       "wss://rooms.lan:8470/",
       "lan-ca.pem",
       false},
      {"plain on a trusted network",
       {{"BROADSIDE_ROOMS_URL", "ws://192.168.1.20:8470/"}, {"BROADSIDE_ROOMS_ALLOW_PLAIN", "1"}},
       "ws://192.168.1.20:8470/",
       "",
       true},
      {"plain allowed only by 1",
       {{"BROADSIDE_ROOMS_ALLOW_PLAIN", "yes"}},
       std::string(kDefaultRoomsUrl),
       "",
       false},
      {"an address is taken as written",
       {{"BROADSIDE_ROOMS_URL", "not an address"}},
       "not an address",
       "",
       false},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A name that was not given yields nullopt, while one given as "" yields an empty string, so
    // both situations reach RoomServerSettings separately.
    WebSocketSettings s = RoomServerSettings([&c](std::string_view name) {
      auto it = c.given.find(name);
      return it != c.given.end() ? std::optional<std::string>(it->second) : std::nullopt;
    });
    EXPECT_EQ(s.address, c.address);
    EXPECT_EQ(s.ca_file, c.ca_file);
    EXPECT_EQ(s.allow_plain_remote, c.allow_plain_remote);
  }
}

}  // namespace
}  // namespace bs
