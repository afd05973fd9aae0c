#include "apps/broadside/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace bs {
namespace {

TEST(CommandLineTest, LinksAreOnlyLoggedUnlessOpenUrlsIsGiven) {
  ParsedCommandLine plain = ParseCommandLine({});
  ASSERT_TRUE(plain.options);
  EXPECT_FALSE(plain.options->open_urls);

  ParsedCommandLine opening = ParseCommandLine({"--open-urls", "--seconds", "3"});
  ASSERT_TRUE(opening.options) << opening.error;
  EXPECT_TRUE(opening.options->open_urls);
  EXPECT_NE(std::string(CommandLineUsage()).find("--open-urls"), std::string::npos);
}

TEST(CommandLineTest, OpenUrlsIsRefusedForHeadlessRuns) {
  ParsedCommandLine parsed = ParseCommandLine({"--headless", "--open-urls"});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.error, "--open-urls needs the window: leave out --headless");
}

}  // namespace
}  // namespace bs
