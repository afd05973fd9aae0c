#pragma once

#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace bs {

// Where text sits in its rectangle.
enum class TextAnchor {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

enum class FontStyle { kNormal, kBold, kItalic, kBoldAndItalic };

// A text label. The text is kept exactly as the game wrote it, markup tags included
// ("<color=#762A00FF>NAME> </color>..."); the renderer draws its styled runs.
class Text : public Graphic {
 public:
  Text() { SetColor(Color::FromBytes(50, 50, 50)); }

  const std::string& text() const { return text_; }
  // An element sized to its text (ContentSizeFitter) follows at once.
  void SetText(std::string text);
  int fontSize() const { return font_size_; }
  // Sizes below 1 are refused.
  void SetFontSize(int size) {
    if (size >= 1) font_size_ = size;
  }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  FontStyle fontStyle() const { return font_style_; }
  void SetFontStyle(FontStyle style) { font_style_ = style; }
  // Without rich text the tags are shown as written.
  bool supportRichText() const { return rich_text_; }
  void SetSupportRichText(bool on) { rich_text_ = on; }
  float lineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing) { line_spacing_ = spacing; }

  // What the player reads: the text without markup.
  std::string plainText() const { return rich_text_ ? StripRichTextTags(text_) : text_; }
  // The text split into styled runs, for drawing.
  std::vector<TextRun> runs() const;
  // The size the text takes when drawn (TextMetrics), wrapped within wrap_width if positive.
  Vec2 PreferredSize(float wrap_width = 0.0f) const;

 private:
  std::string text_;
  int font_size_ = 14;
  TextAnchor alignment_ = TextAnchor::kUpperLeft;
  FontStyle font_style_ = FontStyle::kNormal;
  bool rich_text_ = true;
  float line_spacing_ = 1.0f;
};

}  // namespace bs
