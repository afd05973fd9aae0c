/*
 * Checks the list of captain names that AiNames splits from one comma-separated text and draws
 * from at random. Started feeds a text to a fresh component, and the tests then read the resulting
 * list. For the built-in names, CodePoints turns UTF-8 into characters, so that lengths and letter
 * ranges are judged by character and not by byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "content/names/captain_names.h"
#include "engine/core/world.h"
#include "game/ai/ai_names.h"

namespace bs {
namespace {

AiNames& Started(World& world, std::string text) {
  auto* names = world.CreateObject("_Scripts")->AddComponent<AiNames>();
  // The text must be in place before the step, because the tests read the split list straight
  // after it.
  names->aiNames = std::move(text);
  world.Step(World::kDefaultFrameTime);
  return *names;
}

std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // The lead byte tells how many continuation bytes follow, and each of those adds six bits. The
    // letter Ж is D0 96: D0 & 0x1F gives 0x10, shifted by six 0x400, and 0x16 makes 0x416. The
    // text must be complete, valid UTF-8, as the bytes are not checked.
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

bool Lower(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= 0x3B1 && c <= 0x3C9) || (c >= 0x430 && c <= 0x45F);
}

TEST(CaptainNames, NineHundredSixteenUniqueCapitalNamesOfOneToTwentyCharacters) {
  World world;
  AiNames& names = Started(world, std::string(content::CaptainNames()));
  ASSERT_EQ(names.AiNamesList.size(), 916u);
  std::set<std::string> unique(names.AiNamesList.begin(), names.AiNamesList.end());
  EXPECT_EQ(unique.size(), 916u);
  int padded = 0;
  bool latin = false, cyrillic = false, greek = false, digit = false, inner_space = false,
       symbol = false;
  for (const std::string& name : names.AiNamesList) {
    const std::u32string cps = CodePoints(name);
    EXPECT_GE(cps.size(), 1u) << name;
    EXPECT_LE(cps.size(), 20u) << name;
    if (cps.front() == U' ' || cps.back() == U' ') ++padded;
    for (std::size_t i = 0; i < cps.size(); ++i) {
      const char32_t c = cps[i];
      EXPECT_FALSE(Lower(c)) << name;
      latin |= c >= U'A' && c <= U'Z';
      cyrillic |= c >= 0x410 && c <= 0x42F;
      greek |= c >= 0x391 && c <= 0x3A9;
      digit |= c >= U'0' && c <= U'9';
      // The range test comes before the cast to char, which would drop the high bits: 0x42D would
      // turn into 0x2D and pass for a hyphen.
      symbol |= c < 0x80 &&
                std::string("-_.*#!~+&'@$^=?").find(static_cast<char>(c)) != std::string::npos;
      // A space right after another space does not count, so a name with two leading spaces is not
      // taken for one with a gap between words.
      inner_space |= c == U' ' && i > 0 && i + 1 < cps.size() && cps[i - 1] != U' ';
    }
  }
  EXPECT_EQ(padded, 11);
  EXPECT_TRUE(latin && cyrillic && greek && digit && symbol && inner_space);
}

TEST(CaptainNames, SplitAtEveryCommaAndNeverTrimmed) {
  World world;
  AiNames& names = Started(world, "  ANA, BO ,Ж");
  ASSERT_EQ(names.AiNamesList.size(), 3u);
  EXPECT_EQ(names.AiNamesList[0], "  ANA");
  EXPECT_EQ(names.AiNamesList[1], " BO ");
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(names.GetRandomAiName());
  EXPECT_EQ(drawn, (std::set<std::string>{"  ANA", " BO ", "Ж"}));
}

TEST(CaptainNames, AnEmptyListGivesAnEmptyName) {
  World world;
  AiNames& names = Started(world, "");
  EXPECT_TRUE(names.AiNamesList.empty());
  EXPECT_EQ(names.GetRandomAiName(), "");
}

}  // namespace
}  // namespace bs
