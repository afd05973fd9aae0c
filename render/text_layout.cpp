/*
 * Breaks a text's styled runs into lines and gives each character a pen position from its line's
 * left edge. LayoutText decodes the UTF-8 with NextCodePoint, grows the current line glyph by
 * glyph, and passes the line to FinishLine once its characters are settled, as height and width
 * depend on the whole line. The block's size is then the widest line by the sum of the heights.
 */
#include "render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ui/text.h"
#include "render/font_atlas.h"

namespace bs {
namespace {

// The next code point of well-formed UTF-8; a broken byte reads as '?'.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  // The lead byte's high bits tell how many bytes follow; -1 marks a byte that can't lead. 0xC3
  // 0xA9 has one extra byte, so the low bits 0x03 and 0x29 join to 0xE9.
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return '?';
  }
  std::uint32_t cp = extra == 0 ? b : b & (0x3f >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + static_cast<std::size_t>(k));
    // Only the lead byte is skipped, so decoding resumes at the next byte and a good character
    // after a broken one isn't lost.
    if ((c & 0xc0) != 0x80) {
      ++i;
      return '?';
    }
    cp = (cp << 6) | (c & 0x3f);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// The biggest glyph sets the line's height, but never below the text's own font size, so an empty
// line still takes room. Trailing spaces don't count toward the width, so they don't shift centred
// or right-aligned lines.
void FinishLine(const FontAtlas& font, const Text& text, LaidLine& line) {
  float base = static_cast<float>(text.fontSize());
  float biggest = base;
  bool bold = text.fontStyle() == FontStyle::kBold || text.fontStyle() == FontStyle::kBoldAndItalic;
  for (const LaidGlyph& g : line.glyphs) biggest = std::max(biggest, g.size);
  float scale = biggest / FontAtlas::kBakePixels;
  line.ascent = font.ascent(bold) * scale;
  line.height = font.lineHeight(bold) * scale * text.lineSpacing();
  line.width = 0.0f;
  for (const LaidGlyph& g : line.glyphs) {
    if (g.code_point != ' ') line.width = std::max(line.width, g.x + g.advance);
  }
}

}  // namespace

TextLayout LayoutText(const FontAtlas& font, const Text& text, float wrap_width) {
  TextLayout layout;
  bool wrap = wrap_width > 0.0f && std::isfinite(wrap_width);
  bool text_bold =
      text.fontStyle() == FontStyle::kBold || text.fontStyle() == FontStyle::kBoldAndItalic;
  bool text_italic =
      text.fontStyle() == FontStyle::kItalic || text.fontStyle() == FontStyle::kBoldAndItalic;
  LaidLine line;
  float pen = 0.0f;
  // Index in line.glyphs of the last space, where the line may break.
  int last_space = -1;

  auto new_line = [&] {
    FinishLine(font, text, line);
    layout.lines.push_back(std::move(line));
    line = LaidLine{};
    pen = 0.0f;
    last_space = -1;
  };

  for (const TextRun& run : text.runs()) {
    std::string_view s = run.text;
    for (std::size_t i = 0; i < s.size();) {
      std::uint32_t cp = NextCodePoint(s, i);
      if (cp == '\n') {
        new_line();
        continue;
      }
      if (cp == '\r') continue;
      LaidGlyph g;
      g.code_point = cp;
      g.bold = run.bold || text_bold;
      g.italic = run.italic || text_italic;
      g.size = run.size.value_or(static_cast<float>(text.fontSize()));
      g.has_color = run.color.has_value();
      if (g.has_color) g.color = *run.color;
      g.advance = font.Find(g.bold, cp).advance * g.size / FontAtlas::kBakePixels;
      // A space may run past the edge without forcing a break. An empty line takes its first glyph
      // however wide, so no blank line is made before it.
      if (wrap && cp != ' ' && pen + g.advance > wrap_width && !line.glyphs.empty()) {
        if (last_space >= 0) {
          // Carry the word after the last space to the next line, dropping the space.
          std::vector<LaidGlyph> carried(line.glyphs.begin() + last_space + 1, line.glyphs.end());
          line.glyphs.resize(static_cast<std::size_t>(last_space));
          new_line();
          for (LaidGlyph& c : carried) {
            c.x = pen;
            pen += c.advance;
            line.glyphs.push_back(c);
          }
        } else {
          new_line();
        }
      }
      if (cp == ' ') last_space = static_cast<int>(line.glyphs.size());
      g.x = pen;
      pen += g.advance;
      line.glyphs.push_back(g);
    }
  }
  // Closes the last line. After "a\n" this adds a second, empty line, while wholly empty text
  // gives no lines.
  if (!line.glyphs.empty() || !layout.lines.empty() || !text.text().empty()) new_line();
  for (const LaidLine& l : layout.lines) {
    layout.size.x = std::max(layout.size.x, l.width);
    layout.size.y += l.height;
  }
  return layout;
}

}  // namespace bs
