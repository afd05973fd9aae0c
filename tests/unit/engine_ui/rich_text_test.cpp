/*
 * Checks that markup in UI text is hidden from the reader without being lost from the stored
 * string. StripRichTextTags and ParseRichText are tested directly on literals, while the Text
 * component is tested inside a small world with a canvas. Input that does not parse as a tag must
 * survive as ordinary characters.
 */
#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "tests/unit/engine_ui/ui_test_world.h"

namespace bs {
namespace {

TEST(RichText, TextKeepsItsTagsVerbatimAndReadsWithoutThem) {
  testing::UiTestWorld ui;
  Text* log = ui::CreateText(ui.world, "ChatText", ui.root, "", {}, {400, 300});
  std::string line = "<COLOR=DARKBLUE>GUEST_123456> </COLOR>HELLO <b>ALL</b>\n";
  log->SetText(log->text() + line);
  EXPECT_EQ(log->text(), line);
  EXPECT_EQ(log->plainText(), "GUEST_123456> HELLO ALL\n");
}

struct StripCase {
  const char* text;
  const char* plain;
};

TEST(RichText, OnlyWellFormedKnownTagsAreMarkup) {
  // A known opening tag with a bad value, such as size=-3, stays visible, yet its closing tag is
  // still dropped, just like a close with no open.
  const StripCase cases[] = {
      {"<color=#762A00FF>CAPTAIN> </color>hi", "CAPTAIN> hi"},
      {"<color=\"red\">x</color>", "x"},
      {"a < b > c", "a < b > c"},
      {"<color=notacolour>x</color>", "<color=notacolour>x"},
      {"<size=20>big</size> <i>slanted</i>", "big slanted"},
      {"<size=-3>x</size>", "<size=-3>x"},
      {"<unknown>x", "<unknown>x"},
      {"unclosed <b", "unclosed <b"},
      {"</color>stray close", "stray close"},
      {"", ""},
  };
  for (const StripCase& c : cases) EXPECT_EQ(StripRichTextTags(c.text), c.plain) << c.text;
}

TEST(RichText, RunsCarryNestedColoursBoldAndSizes) {
  std::vector<TextRun> runs =
      ParseRichText("a<color=red>b<b>c</b><color=#00ff00>d</color></color>e");
  // Colours nest like a stack: c keeps the outer red while bold, d is green, and e has no colour
  // again.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_FALSE(runs[0].color.has_value());
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(*runs[1].color, Color::red());
  EXPECT_FALSE(runs[1].bold);
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_TRUE(runs[2].bold);
  EXPECT_EQ(*runs[2].color, Color::red());
  EXPECT_EQ(*runs[3].color, Color::green());
  EXPECT_EQ(runs[4].text, "e");
  EXPECT_FALSE(runs[4].color.has_value());
}

TEST(RichText, TextWithoutRichTextShowsTagsAsWritten) {
  testing::UiTestWorld ui;
  Text* label = ui::CreateText(ui.world, "Typed", ui.root, "<b>me</b>", {}, {100, 30});
  label->SetSupportRichText(false);
  EXPECT_EQ(label->plainText(), "<b>me</b>");
  ASSERT_EQ(label->runs().size(), 1u);
  EXPECT_EQ(label->runs()[0].text, "<b>me</b>");
}

}  // namespace
}  // namespace bs
