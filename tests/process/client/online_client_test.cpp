#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/process/client/rooms_and_clients.h"
#include "tests/process/rooms/ws_test_client.h"

namespace bs {
namespace {

// The Sandbox is offline: a client beside a running room server fights its battle, on autopilot
// here, and never opens a connection; SIGTERM ends client and server cleanly.
TEST_F(RoomsAndClients, AnAutopilotedSandboxClientFightsOfflineBesideARunningRoomServer) {
  ASSERT_TRUE(StartRooms());
  ClientProcess& sandbox = StartClient({"--scene", "Sandbox", "--seconds", "86400", "--autopilot"});
  ASSERT_TRUE(WaitForEveryClient("Sandbox time 10 s", 20.0)) << sandbox.output();
  EXPECT_NE(sandbox.WaitForLine("autopilot: an AI captain sails Etruscan", 1.0), "");

  EXPECT_EQ(StopClients(10.0), std::vector<int>{0}) << sandbox.output();
  EXPECT_NE(sandbox.WaitForLine("(Etruscan): ", 1.0), "") << sandbox.output();
  const std::string metrics = net::rooms::HttpGet(rooms().port(), "/metrics").body;
  EXPECT_NE(metrics.find("broadside_rooms_messages_in_total 0\n"), std::string::npos) << metrics;
  EXPECT_EQ(rooms().Terminate(10.0), 0) << rooms().output();
}

struct RoomsAddress {
  const char* what;
  std::vector<std::string> settings;
};

// The last lines of a fixed-seed run: its final scoreboard and state digest.
std::vector<std::string> RunEnd(ClientProcess& run) {
  EXPECT_EQ(run.Wait(30.0), 0) << run.output();
  std::vector<std::string> lines = run.lines();
  std::vector<std::string> end;
  bool board = false;
  for (const std::string& line : lines) {
    board = board || line.rfind("Final scoreboard", 0) == 0;
    if (board) end.push_back(line);
  }
  EXPECT_FALSE(end.empty()) << run.output();
  return end;
}

// An address that is wrong, refused or not allowed is only tried by a scene that goes online:
// the Sandbox plays exactly as it does with no address set.
TEST_F(RoomsAndClients, ARoomServerAddressThatCannotBeReachedLeavesTheSandboxAlone) {
  const std::vector<std::string> run = {"--scene", "Sandbox", "--frames",      "1800",
                                        "--seed",  "5",       "--state-digest"};
  const std::vector<std::string> expected = RunEnd(StartClient(run, {"BROADSIDE_ROOMS_URL"}));
  const std::vector<RoomsAddress> addresses = {
      {"refused", {"BROADSIDE_ROOMS_URL=ws://127.0.0.1:1/"}},
      {"not an address", {"BROADSIDE_ROOMS_URL=http//rooms"}},
      {"plain beyond loopback", {"BROADSIDE_ROOMS_URL=ws://192.0.2.1:8470/"}},
      {"no such authority file",
       {"BROADSIDE_ROOMS_URL=wss://localhost:1/", "BROADSIDE_ROOMS_CA=/nonexistent.pem"}},
  };
  for (const RoomsAddress& a : addresses) {
    SCOPED_TRACE(a.what);
    EXPECT_EQ(RunEnd(StartClient(run, a.settings)), expected);
  }
}

}  // namespace
}  // namespace bs
