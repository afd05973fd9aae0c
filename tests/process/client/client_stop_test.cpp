#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/process/client/client_process.h"

namespace bs {
namespace {

struct StopCase {
  int signal_number;
  const char* name;
};

class ClientStopTest : public ::testing::TestWithParam<StopCase> {};

// A day of simulated battle: far more than the test waits, so only the signal can end it.
TEST_P(ClientStopTest, SignalEndsAHeadlessBattleWithItsFinalScoreboardAndExitCodeZero) {
  ClientProcess client({"--headless", "--scene", "Sandbox", "--seconds", "86400"});
  ASSERT_TRUE(client.started()) << client.output();
  ASSERT_TRUE(client.WaitForOutput("headless for 5184000 frames", 10.0)) << client.output();
  // Into the battle, so the signal stops a loop that is stepping ships.
  ASSERT_TRUE(client.WaitForOutput("Sandbox time 10 s", 10.0)) << client.output();

  client.Signal(GetParam().signal_number);

  EXPECT_EQ(client.Wait(10.0), 0) << client.output();
  const std::string& out = client.output();
  const std::size_t notice = out.find(std::string("broadside: ") + GetParam().name + " received");
  const std::size_t board = out.find("Final scoreboard after ");
  ASSERT_NE(notice, std::string::npos) << out;
  ASSERT_NE(board, std::string::npos) << out;
  EXPECT_LT(notice, board);
  // The board ranks the player's ship among the four AI captains.
  EXPECT_NE(out.find("(Etruscan): ", board), std::string::npos) << out;
  EXPECT_NE(out.find("5. \"", board), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(StopSignals, ClientStopTest,
                         ::testing::Values(StopCase{SIGTERM, "SIGTERM"},
                                           StopCase{SIGINT, "SIGINT"}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ClientStop, ARunWithoutASignalEndsAtItsLimitWithoutASignalNotice) {
  ClientProcess client({"--headless", "--scene", "Sandbox", "--frames", "60"});
  ASSERT_TRUE(client.started()) << client.output();
  EXPECT_EQ(client.Wait(10.0), 0) << client.output();
  EXPECT_NE(client.output().find("Final scoreboard after 1 s"), std::string::npos)
      << client.output();
  EXPECT_EQ(client.output().find("received; ending the run"), std::string::npos) << client.output();
}

}  // namespace
}  // namespace bs
