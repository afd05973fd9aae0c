#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bs {

// The interface font: a regular and a bold face rasterised once into one 8-bit atlas at a
// fixed pixel height, with the metrics that layout needs. The baked set covers Latin, Greek and
// Cyrillic letters (captains' names use all three); other characters are drawn as '?'. Needs no
// GL: texts are measured with it before anything is drawn.
class FontAtlas {
 public:
  static constexpr float kBakePixels = 48.0f;
  static constexpr int kAtlasSize = 2048;

  // In atlas pixels at kBakePixels; y grows downward from the baseline.
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    float advance = 0;
  };

  // Nothing, with the reason in error, when a font file is missing or unreadable.
  static std::shared_ptr<FontAtlas> Load(const std::string& regular_path,
                                         const std::string& bold_path, std::string& error);

  const Glyph& Find(bool bold, std::uint32_t code_point) const;
  // Above and below the baseline and between lines, in baked pixels.
  float ascent(bool bold) const { return faces_[bold ? 1 : 0].ascent; }
  float descent(bool bold) const { return faces_[bold ? 1 : 0].descent; }
  float lineHeight(bool bold) const {
    const Face& f = faces_[bold ? 1 : 0];
    return f.ascent - f.descent + f.line_gap;
  }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  struct Face {
    // One glyph list per baked range of code points, in the order of the range table.
    std::vector<std::vector<Glyph>> ranges;
    float ascent = 0;
    float descent = 0;
    float line_gap = 0;
  };
  Face faces_[2];
  std::vector<std::uint8_t> pixels_;
};

}  // namespace bs
