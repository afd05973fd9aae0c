/*
 * Checks which browser pages the rooms server lets in, by starting the real binary with different
 * allow lists and connecting WebSocket clients that carry different Origin headers. Connect runs
 * one client session from handshake to lobby or close and hands back an Outcome for the tests to
 * compare. The list comes from the command line or the environment, and a malformed one has to end
 * the process before it listens.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/process/rooms/server_process.h"
#include "tests/process/rooms/ws_test_client.h"

namespace bs::net::rooms {
namespace {

constexpr int kPolicyViolation = 1008;

// Whether a client sending this Origin (empty: none) reaches the lobby; when not, the close
// code and reason it was given.
struct Outcome {
  bool joined = false;
  int close_code = 0;
  std::string close_reason;
};

// The WebSocket handshake is expected to succeed even for a refused origin: the refusal comes
// afterwards as a close frame, since a code and reason can be read only from there.
Outcome Connect(int port, const std::string& origin) {
  WsTestClient::Options options;
  options.origin = origin;
  WsTestClient client(port, options);
  EXPECT_TRUE(client.ok()) << client.error();
  Outcome outcome;
  outcome.joined = client.Hello("RezuDid2.2", "Ana");
  if (!outcome.joined) {
    // The close details are stored by the read that meets the close, so messages still queued
    // ahead of it are read off first.
    while (!client.closed() && client.Receive(2)) {
    }
    outcome.close_code = client.close_code();
    outcome.close_reason = client.close_reason();
  }
  return outcome;
}

TEST(RoomsOriginTest, PagesOffTheAllowListAreClosedWithTheRefusedOrigin) {
  ServerProcess server({"--listen", "127.0.0.1:0", "--allowed-origins",
                        "https://game.example,http://192.168.1.20:8480"});
  ASSERT_TRUE(server.running()) << server.output();
  // An empty origin sends no header, as a client outside a browser would; "null" is what browsers
  // send for a page with an opaque origin, such as a sandboxed frame.
  const struct {
    std::string origin;
    bool joined;
  } cases[] = {
      {"", true},
      {"https://game.example", true},
      {"http://192.168.1.20:8480", true},
      {"https://evil.example", false},
      {"null", false},
  };
  for (const auto& c : cases) {
    Outcome outcome = Connect(server.port(), c.origin);
    EXPECT_EQ(outcome.joined, c.joined) << c.origin;
    if (!c.joined) {
      EXPECT_EQ(outcome.close_code, kPolicyViolation) << c.origin;
      EXPECT_EQ(outcome.close_reason, "this page's origin is not allowed: " + c.origin);
    }
  }
  // The constructor stopped reading at the listening line, so the log of the refusal has to be
  // fetched from the pipe.
  EXPECT_NE(server.ReadOutput().find("refused a browser page from origin https://evil.example"),
            std::string::npos)
      << server.output();
}

TEST(RoomsOriginTest, WithoutAnAllowListEveryPageJoins) {
  ServerProcess server({"--listen", "127.0.0.1:0"});
  ASSERT_TRUE(server.running()) << server.output();
  EXPECT_TRUE(Connect(server.port(), "https://anywhere.example").joined);
  EXPECT_TRUE(Connect(server.port(), "").joined);
}

TEST(RoomsOriginTest, TheEnvironmentGivesTheAllowListUnlessTheCommandLineDoes) {
  setenv("BROADSIDE_ROOMS_ALLOWED_ORIGINS", "https://game.example", 1);
  ServerProcess from_environment({"--listen", "127.0.0.1:0"});
  ServerProcess from_command_line(
      {"--listen", "127.0.0.1:0", "--allowed-origins", "https://other.example"});
  // Both constructors have returned, so the children hold their own copies of the environment.
  // Clearing the variable before the first ASSERT keeps a failure from leaking it into later
  // tests.
  unsetenv("BROADSIDE_ROOMS_ALLOWED_ORIGINS");
  ASSERT_TRUE(from_environment.running()) << from_environment.output();
  ASSERT_TRUE(from_command_line.running()) << from_command_line.output();
  EXPECT_TRUE(Connect(from_environment.port(), "https://game.example").joined);
  EXPECT_FALSE(Connect(from_environment.port(), "https://other.example").joined);
  // This server inherited the variable too: its option replaces that list and is not merged with
  // it, so game.example is refused below.
  EXPECT_TRUE(Connect(from_command_line.port(), "https://other.example").joined);
  EXPECT_FALSE(Connect(from_command_line.port(), "https://game.example").joined);
}

TEST(RoomsOriginTest, AnAllowListWithAWrongEntryStopsTheServerWithItsName) {
  ServerProcess server(BROADSIDE_ROOMS_BINARY,
                       {"--listen", "127.0.0.1:0", "--allowed-origins", "game.example"}, false);
  // "game.example" lacks a scheme, which counts as a bad option value and gives exit status 2.
  EXPECT_EQ(server.Wait(10), 2);
  EXPECT_NE(server.ReadOutput().find("not a page origin (scheme://host[:port]): \"game.example\""),
            std::string::npos)
      << server.output();
}

}  // namespace
}  // namespace bs::net::rooms
