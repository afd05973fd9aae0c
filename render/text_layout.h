#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace bs {

class FontAtlas;
class Text;

// One character placed on its line, in the text's canvas units.
struct LaidGlyph {
  std::uint32_t code_point = 0;
  bool bold = false;
  bool italic = false;
  // Font size in canvas units.
  float size = 14.0f;
  // The run's own colour; the Text's colour when has_color is false.
  bool has_color = false;
  Color color;
  // Pen position from the line's left edge, and the advance after it.
  float x = 0.0f;
  float advance = 0.0f;
};

struct LaidLine {
  std::vector<LaidGlyph> glyphs;
  float width = 0.0f;
  // Distance from the line's top to its baseline, and the full height of the line.
  float ascent = 0.0f;
  float height = 0.0f;
};

struct TextLayout {
  std::vector<LaidLine> lines;
  Vec2 size;
};

// Lays a Text's styled runs out in lines, wrapped between words within wrap_width (no wrapping
// at 0 or less); a word longer than a line is cut.
TextLayout LayoutText(const FontAtlas& font, const Text& text, float wrap_width);

}  // namespace bs
