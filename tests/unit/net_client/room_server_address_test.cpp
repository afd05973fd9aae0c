/*
 * Feeds room server addresses to the parser and compares the parts it returns, or expects no
 * result at all. It also checks which host names count as the local machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/websocket/room_server_address.h"

namespace bs {
namespace {

struct Good {
  const char* text;
  bool secure;
  const char* host;
  int port;
  const char* target;
};

TEST(RoomServerAddressTest, WebSocketAddressesSplitIntoTheirParts) {
  // Without a port the scheme decides: 80 for ws, 443 for wss. The scheme's case is ignored, and a
  // query without a path gets a slash in front, so ?x=1 becomes /?x=1.
  const std::vector<Good> cases = {
      {"ws://127.0.0.1:7000/", false, "127.0.0.1", 7000, "/"},
      {"wss://rooms.example.org", true, "rooms.example.org", 443, "/"},
      {"WS://localhost", false, "localhost", 80, "/"},
      {"wss://[::1]:9443/rooms?region=eu", true, "::1", 9443, "/rooms?region=eu"},
      {"ws://host:1?x=1", false, "host", 1, "/?x=1"},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.text);
    auto a = ParseRoomServerAddress(c.text);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->secure, c.secure);
    EXPECT_EQ(a->host, c.host);
    EXPECT_EQ(a->port, c.port);
    EXPECT_EQ(a->target, c.target);
  }
  // The parsed host drops the IPv6 brackets, so HostHeader has to put them back to keep the
  // address apart from the port.
  EXPECT_EQ(ParseRoomServerAddress("wss://[::1]:9443/")->HostHeader(), "[::1]:9443");
}

TEST(RoomServerAddressTest, AnythingElseIsNoAddress) {
  for (const char* text : {"", "http://host/", "ws://", "ws://:80/", "ws://user@host/",
                           "ws://host:0/", "ws://host:65536/", "ws://host:80x/", "ws://host/#frag",
                           "ws://ho st/", "ws://[::1/", "ws://[nonsense]:80/", "ws://host/\n"}) {
    EXPECT_FALSE(ParseRoomServerAddress(text).has_value()) << text;
  }
}

TEST(RoomServerAddressTest, OnlyLoopbackNamesAreLoopback) {
  for (const char* host : {"localhost", "LOCALHOST", "127.0.0.1", "127.8.9.10", "::1"}) {
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  }
  for (const char* host :
       {"10.0.0.1", "192.0.2.1", "example.org", "localhost.example.org", "::2", "0.0.0.0"}) {
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
  }
}

}  // namespace
}  // namespace bs
