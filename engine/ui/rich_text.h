#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace bs {

// A stretch of text in one style, as the renderer draws it.
struct TextRun {
  std::string text;
  std::optional<Color> color;  // nothing: the Text's own colour
  std::optional<float> size;   // nothing: the Text's own font size
  bool bold = false;
  bool italic = false;
};

// Splits text with the markup tags <b>, <i>, <color=name|#rrggbb|#rrggbbaa> and <size=n>
// (and their closing tags) into styled runs. Tag names and colour names are read without
// regard to case, so a chat line turned to capitals keeps its colours. Anything that is not
// a well-formed known tag stays in the text as written.
std::vector<TextRun> ParseRichText(std::string_view text);

// The text without its markup tags: what the player reads.
std::string StripRichTextTags(std::string_view text);

}  // namespace bs
