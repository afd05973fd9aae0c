/*
 * Checks how an argument list turns into a ParsedCommandLine, which holds either filled-in options
 * or an error text. The tests follow one pattern: parse with a flag left out to pin its default,
 * parse with it given to pin the stored value, then feed bad values and compare the exact message.
 * The argument lists hold just the flags and their values, with no program name in front.
 * ASSERT_TRUE on the options comes before they are dereferenced, because a refused command line
 * leaves them empty. Some tests also search the usage text, so renaming a flag or a default means
 * changing the help with it.
 */
#include "apps/broadside/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace bs {
namespace {

TEST(CommandLineTest, LinksAreOnlyLoggedUnlessOpenUrlsIsGiven) {
  ParsedCommandLine plain = ParseCommandLine({});
  ASSERT_TRUE(plain.options);
  EXPECT_FALSE(plain.options->open_urls);

  // The flag stands alone and must not swallow the argument after it: --seconds and its 3 still
  // have to parse, or the options would be empty.
  ParsedCommandLine opening = ParseCommandLine({"--open-urls", "--seconds", "3"});
  ASSERT_TRUE(opening.options) << opening.error;
  EXPECT_TRUE(opening.options->open_urls);
  EXPECT_NE(std::string(CommandLineUsage()).find("--open-urls"), std::string::npos);
}

TEST(CommandLineTest, TheGameOpensOnTheMainMenuUnlessAnotherSceneIsNamed) {
  ParsedCommandLine plain = ParseCommandLine({});
  ASSERT_TRUE(plain.options);
  EXPECT_EQ(plain.options->scene, "MainMenu");
  EXPECT_NE(std::string(CommandLineUsage()).find("(default MainMenu)"), std::string::npos);

  ParsedCommandLine named = ParseCommandLine({"--scene", "BattleMap"});
  ASSERT_TRUE(named.options) << named.error;
  EXPECT_EQ(named.options->scene, "BattleMap");

  // With a script and no --scene, the scene comes from the script's name instead of the MainMenu
  // default.
  ParsedCommandLine scripted = ParseCommandLine({"--script", "aim"});
  ASSERT_TRUE(scripted.options) << scripted.error;
  EXPECT_EQ(scripted.options->scene, "Sandbox") << "the battle's moments are the Sandbox's";
  // Pairs a script with the scene it must choose by itself. "level-creatures", for example, has to
  // give "BattleMap 1", a scene name with a space and a number in it, not plain "BattleMap".
  const struct {
    const char* moment;
    const char* scene;
  } moments[] = {{"rewarded-video", "MainMenu"},     {"shipyard", "MainMenu"},
                 {"upgrades", "MainMenu"},           {"gun-shop", "MainMenu"},
                 {"level-creatures", "BattleMap 1"}, {"level-complete", "BattleMap 1"}};
  for (const auto& [moment, scene] : moments) {
    ParsedCommandLine scene_moment = ParseCommandLine({"--script", moment});
    ASSERT_TRUE(scene_moment.options) << moment << ": " << scene_moment.error;
    EXPECT_EQ(scene_moment.options->scene, scene) << moment;
  }
  // These two scripts are given together with an explicit scene, and the check is that the pair is
  // accepted and the script's name is kept as typed.
  for (const char* moment : {"team-battle", "team-results"}) {
    ParsedCommandLine team_moment = ParseCommandLine({"--scene", "TeamBattle", "--script", moment});
    ASSERT_TRUE(team_moment.options) << moment << ": " << team_moment.error;
    EXPECT_EQ(team_moment.options->script, moment);
  }
}

// Both flags are valid alone; it is the pair that is refused. The message names the flag to leave
// out, and no options come back that a caller could run with by mistake.
TEST(CommandLineTest, OpenUrlsIsRefusedForHeadlessRuns) {
  ParsedCommandLine parsed = ParseCommandLine({"--headless", "--open-urls"});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.error, "--open-urls needs the window: leave out --headless");
}

TEST(CommandLineTest, ASeedIsFixedOnlyWhenGiven) {
  ParsedCommandLine played = ParseCommandLine({});
  ASSERT_TRUE(played.options);
  EXPECT_FALSE(played.options->seed.has_value());

  // This is 2^64 - 1, the largest value an unsigned 64-bit seed can hold, so parsing through a
  // signed or floating-point type would fail here.
  ParsedCommandLine repeated = ParseCommandLine({"--headless", "--seed", "18446744073709551615"});
  ASSERT_TRUE(repeated.options) << repeated.error;
  EXPECT_EQ(repeated.options->seed, 18446744073709551615ULL);

  // A sign, trailing letters and empty text share one message. C's strtoull would accept "-1" by
  // wrapping it and "12x" by stopping at the x, so a bare call to it is not enough.
  for (const char* bad : {"-1", "12x", ""}) {
    SCOPED_TRACE(bad);
    ParsedCommandLine parsed = ParseCommandLine({"--seed", bad});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, "--seed needs a whole non-negative number");
  }
}

TEST(CommandLineTest, AutopilotHandsThePlayersShipToACaptainOnlyWhenAsked) {
  ParsedCommandLine played = ParseCommandLine({"--headless"});
  ASSERT_TRUE(played.options);
  EXPECT_FALSE(played.options->autopilot);

  ParsedCommandLine autopiloted =
      ParseCommandLine({"--headless", "--scene", "Sandbox", "--autopilot"});
  ASSERT_TRUE(autopiloted.options) << autopiloted.error;
  EXPECT_TRUE(autopiloted.options->autopilot);
  EXPECT_NE(std::string(CommandLineUsage()).find("--autopilot"), std::string::npos);
}

TEST(CommandLineTest, AChatLineIsSentOnlyWhenOneIsGiven) {
  ParsedCommandLine quiet = ParseCommandLine({"--headless"});
  ASSERT_TRUE(quiet.options);
  EXPECT_EQ(quiet.options->chat, "");

  ParsedCommandLine talking = ParseCommandLine({"--headless", "--chat", "ahoy there"});
  ASSERT_TRUE(talking.options) << talking.error;
  EXPECT_EQ(talking.options->chat, "ahoy there");

  // A flag at the end of the line with no value and a flag with an empty value are the same
  // mistake. Since an empty chat means that none was asked for, "" cannot also be a line to send.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--chat"}, std::vector<std::string>{"--chat", ""}}) {
    ParsedCommandLine parsed = ParseCommandLine(bad);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, "--chat needs a line of text");
  }
}

TEST(CommandLineTest, MenuPressesKeepTheirOrderAndTheLeaveWaitsForGoldOnlyWhenAsked) {
  ParsedCommandLine staying = ParseCommandLine({"--headless"});
  ASSERT_TRUE(staying.options);
  EXPECT_TRUE(staying.options->menu_presses.empty());
  EXPECT_FALSE(staying.options->leave_after_gold);

  // A repeated --menu-press appends to the list, it does not replace the earlier name, and the
  // order typed is the order kept. The 2.5 has an exact binary form, so comparing it with
  // EXPECT_EQ is sound.
  ParsedCommandLine round =
      ParseCommandLine({"--headless", "--menu-press", "ClickBattle", "--menu-press",
                        "ClickStartBattle", "--leave-after-gold", "2.5"});
  ASSERT_TRUE(round.options) << round.error;
  EXPECT_EQ(round.options->menu_presses,
            (std::vector<std::string>{"ClickBattle", "ClickStartBattle"}));
  EXPECT_EQ(round.options->leave_after_gold, 2.5);

  // Covers a missing value, an empty name, a number below the range and text that is no number.
  // The last argument is printed on failure to tell the cases apart.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } kBad[] = {
      {{"--menu-press"}, "--menu-press needs a button name"},
      {{"--menu-press", ""}, "--menu-press needs a button name"},
      {{"--leave-after-gold"}, "--leave-after-gold needs a number of seconds from 0 to 86400"},
      {{"--leave-after-gold", "-1"},
       "--leave-after-gold needs a number of seconds from 0 to 86400"},
      {{"--leave-after-gold", "soon"},
       "--leave-after-gold needs a number of seconds from 0 to 86400"},
  };
  for (const auto& bad : kBad) {
    ParsedCommandLine parsed = ParseCommandLine(bad.args);
    EXPECT_FALSE(parsed.options) << bad.args.back();
    EXPECT_EQ(parsed.error, bad.error);
  }
}

}  // namespace
}  // namespace bs
