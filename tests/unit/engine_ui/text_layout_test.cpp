/*
 * Checks how large a text claims to be and how layout uses that size. The first test compares the
 * built-in estimate with hand-counted lines and characters, and the second replaces the estimate
 * with a custom measurer. The last joins Text, ContentSizeFitter and ScrollRect: new text enlarges
 * the content, and the scroll position is then set against the new height.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "tests/unit/engine_ui/ui_test_world.h"

namespace bs {
namespace {

struct EstimateCase {
  const char* text;
  // Zero means no wrapping, so only newlines break the text.
  float wrap_width;
  int lines;
  // Counted without tags: ME> HI is 6 characters wide, and its final newline adds a line but no
  // width.
  int widest_chars;
};

TEST(TextMetrics, EstimateCountsLineBreaksWrappedWordsAndIgnoresMarkup) {
  // Font size 20: a character is 11 units wide, a line 23 units high.
  const EstimateCase cases[] = {
      {"", 0, 1, 0},
      {"HELLO", 0, 1, 5},
      {"<color=darkblue>ME> </color>HI\n", 0, 2, 6},
      {"ONE\nTWO\nTHREE", 0, 3, 5},
      {"AAA BBB CCC", 44, 3, 3},  // four characters per line
      {"AAA BBB CCC", 88, 2, 7},  // eight
      {"ABCDEFGHIJ", 44, 3, 4},   // a long word is cut
      {"ŽŽŽŽ", 0, 1, 4},          // characters, not bytes
  };
  testing::UiTestWorld ui;
  Text* text = ui::CreateText(ui.world, "ChatText", ui.root, "", {}, {100, 100});
  text->SetFontSize(20);
  for (const EstimateCase& c : cases) {
    text->SetText(c.text);
    Vec2 size = TextMetrics::Estimate(*text, c.wrap_width);
    EXPECT_NEAR(size.y, c.lines * 23.0f, 1e-3f) << c.text;
    EXPECT_NEAR(size.x, c.widest_chars * 11.0f, 1e-3f) << c.text;
  }
}

TEST(TextMetrics, RendererCanInstallTheFontsRealMeasure) {
  testing::UiTestWorld ui;
  Text* text = ui::CreateText(ui.world, "Label", ui.root, "ABC", {}, {100, 100});
  ui.world.Context<TextMetrics>().SetMeasurer([](const Text& t, float) {
    return Vec2{static_cast<float>(t.text().size()), 7};
  });
  EXPECT_EQ(text->PreferredSize(), (Vec2{3, 7}));
}

TEST(ContentSizeFitter, ChatLogGrowsWithEachLineSoScrollingToTheBottomShowsTheNewest) {
  testing::UiTestWorld ui;
  ScrollRect* scroll = ui::CreateScrollView(ui.world, "ChatScroll", ui.root, {}, {400, 100});
  RectTransform* content = scroll->content();
  auto* log = content->gameObject().AddComponent<Text>();
  log->SetFontSize(20);
  content->gameObject().AddComponent<ContentSizeFitter>();
  for (int i = 0; i < 10; ++i) {
    log->SetText(log->text() + "<COLOR=#762A00FF>CAPTAIN> </COLOR>LINE " + std::to_string(i) +
                 "\n");
    // Set again after each append, because the content has just grown and its bottom has moved.
    scroll->SetVerticalNormalizedPosition(0.0f);
  }
  // Ten newlines leave eleven lines. Each entry is 15 visible characters, 165 units at 11 each, so
  // none wraps in the 400-wide view.
  EXPECT_NEAR(content->size().y, 11 * 23.0f, 1e-3f);
  EXPECT_FLOAT_EQ(content->canvasRect().yMin(), scroll->viewport()->canvasRect().yMin());
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

}  // namespace
}  // namespace bs
