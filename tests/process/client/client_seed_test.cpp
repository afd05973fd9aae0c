/*
 * Runs the real program headless and reads the seed and state digest from its output, to show that
 * unseeded runs differ in seed and that passing a printed seed back repeats the run.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/process/client/client_process.h"

namespace bs {
namespace {

struct SeededRun {
  std::string seed;
  std::string digest;
};

// A headless Sandbox run of ten seconds: the seed its start line names and its state digest.
SeededRun RunSandbox(const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--headless", "--scene", "Sandbox",
                                   "--frames",   "600",     "--state-digest"};
  args.insert(args.end(), extra.begin(), extra.end());
  ClientProcess client(args);
  // Wait also reads the pipe, so after a normal exit the output is complete before it is searched.
  EXPECT_EQ(client.Wait(30.0), 0) << client.output();
  SeededRun run;
  std::smatch m;
  const std::string& out = client.output();
  if (std::regex_search(out, m, std::regex("headless for 600 frames with seed (\\d+)\n"))) {
    run.seed = m[1].str();
  }
  if (std::regex_search(out, m, std::regex("state digest ([0-9a-f]+) over 600 frames"))) {
    run.digest = m[1].str();
  }
  // Two missing values would compare equal in the test, so an empty one is reported here.
  EXPECT_FALSE(run.seed.empty()) << out;
  EXPECT_FALSE(run.digest.empty()) << out;
  return run;
}

TEST(ClientSeed, EveryPlayedRunDrawsItsOwnSeedAndTheSeedItNamesRepeatsTheRun) {
  const SeededRun first = RunSandbox({});
  const SeededRun second = RunSandbox({});
  EXPECT_NE(first.seed, second.seed);
  // The seed goes back exactly as it was printed, without being converted to a number.
  const SeededRun repeated = RunSandbox({"--seed", first.seed});
  EXPECT_EQ(repeated.seed, first.seed);
  EXPECT_EQ(repeated.digest, first.digest);
}

}  // namespace
}  // namespace bs
