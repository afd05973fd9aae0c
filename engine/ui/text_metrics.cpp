/*
 * Gives the size of a text through the installed measurer or, without one, by an estimate that
 * treats every character as equally wide. The estimate wraps greedily, counts the lines and the
 * longest one in characters, and only then scales both to canvas units.
 */
#include "engine/ui/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace bs {

Vec2 TextMetrics::Measure(const Text& text, float wrap_width) const {
  return measurer_ ? measurer_(text, wrap_width) : Estimate(text, wrap_width);
}

Vec2 TextMetrics::Estimate(const Text& text, float wrap_width) {
  float size = static_cast<float>(text.fontSize());
  float advance = size * kEstimatedAdvance;
  float line_height = size * text.lineSpacing() * kEstimatedLineHeight;
  std::size_t max_chars = 0;
  if (wrap_width > 0.0f && std::isfinite(wrap_width)) {
    // Zero means no wrapping, so a very narrow width is raised to 1 character. At font size 20 the
    // advance is 11, and a width of 100 holds 9 characters.
    max_chars = std::max<std::size_t>(1, static_cast<std::size_t>(wrap_width / advance));
  }

  std::string plain = text.plainText();
  std::size_t lines = 0;
  std::size_t widest = 0;
  std::string_view rest = plain;
  while (true) {
    std::size_t end = rest.find('\n');
    std::string_view paragraph = rest.substr(0, end);
    // Greedy wrapping by words; a word longer than a line is cut.
    std::size_t line = 0;
    std::size_t paragraph_lines = 1;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', start);
      std::string_view word = paragraph.substr(start, space - start);
      std::size_t length = utf8::Length(word);
      // A word that follows another on the line also costs the space between them.
      std::size_t needed = line == 0 ? length : line + 1 + length;
      if (max_chars == 0 || needed <= max_chars) {
        line = needed;
      } else {
        widest = std::max(widest, line);
        // A word that opens the paragraph uses its still empty first line, so no line is added
        // here. With 9 characters per line, a 20-character word is cut into 9, 9 and 2: three
        // lines.
        paragraph_lines += line == 0 ? 0 : 1;
        while (length > max_chars) {
          widest = max_chars;
          length -= max_chars;
          ++paragraph_lines;
        }
        line = length;
      }
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
    widest = std::max(widest, line);
    // An empty paragraph still counts as one line, so empty text has a height and a trailing line
    // break adds to it.
    lines += paragraph_lines;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  float width = static_cast<float>(widest) * advance;
  // A single character can be wider than the wrap width, hence the cap.
  if (max_chars > 0) width = std::min(width, wrap_width);
  return {width, static_cast<float>(lines) * line_height};
}

}  // namespace bs
