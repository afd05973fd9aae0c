/*
 * Bakes a regular and a bold font into one shared pixel atlas and looks glyphs up by code point.
 * Load reads both files first, then packs the same code ranges for each face and converts the
 * results to Glyphs with texture coordinates and scaled metrics. Find relies on the range table
 * and each face's glyph lists having the same order.
 */
#include "render/font_atlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace bs {
namespace {

struct CodeRange {
  int first;
  int count;
};
// ASCII first: '?' stands in for anything not baked.
constexpr CodeRange kRanges[] = {
    {32, 95},      // ASCII
    {160, 96},     // Latin-1
    {0x370, 144},  // Greek
    {0x400, 96},   // Cyrillic
};
constexpr int kRangeCount = static_cast<int>(std::size(kRanges));

// An empty file counts as a failure, just like one that cannot be opened.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

std::vector<FontAtlas::Glyph> ToGlyphs(const std::vector<stbtt_packedchar>& packed) {
  std::vector<FontAtlas::Glyph> glyphs(packed.size());
  // Turns atlas pixels into texture coordinates from 0 to 1: pixel 512 of 2048 becomes 0.25.
  const float inv = 1.0f / FontAtlas::kAtlasSize;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    glyphs[i] = {p.xoff,     p.yoff,     p.xoff2,    p.yoff2,   p.x0 * inv,
                 p.y0 * inv, p.x1 * inv, p.y1 * inv, p.xadvance};
  }
  return glyphs;
}

}  // namespace

std::shared_ptr<FontAtlas> FontAtlas::Load(const std::string& regular_path,
                                           const std::string& bold_path, std::string& error) {
  std::vector<unsigned char> files[2];
  // Index 0 is regular and 1 is bold, the same order that Find and the metric getters use for
  // faces_.
  const std::string* paths[2] = {&regular_path, &bold_path};
  for (int i = 0; i < 2; ++i) {
    if (!ReadFile(*paths[i], files[i])) {
      error = "cannot read the font " + *paths[i];
      return nullptr;
    }
  }
  auto atlas = std::shared_ptr<FontAtlas>(new FontAtlas());
  atlas->pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  // Glyphs are rasterised straight into pixels_, which must not be resized before stbtt_PackEnd.
  // Stride 0 means tightly packed rows, and the padding of 1 keeps neighbouring glyphs apart.
  if (stbtt_PackBegin(&pack, atlas->pixels_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr) == 0) {
    error = "cannot start the font atlas";
    return nullptr;
  }
  for (int i = 0; i < 2; ++i) {
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, files[i].data(), stbtt_GetFontOffsetForIndex(files[i].data(), 0)) ==
        0) {
      // Returns after a successful stbtt_PackBegin must end the packing, or its working memory
      // leaks.
      stbtt_PackEnd(&pack);
      error = "not a font: " + *paths[i];
      return nullptr;
    }
    std::vector<std::vector<stbtt_packedchar>> packed(kRangeCount);
    stbtt_pack_range ranges[kRangeCount] = {};
    for (int r = 0; r < kRangeCount; ++r) {
      // stb_truetype writes its results through chardata_for_range, so the vectors need their full
      // size before packing.
      packed[r].resize(kRanges[r].count);
      ranges[r].font_size = kBakePixels;
      ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
      ranges[r].num_chars = kRanges[r].count;
      ranges[r].chardata_for_range = packed[r].data();
    }
    // Both faces share one packing context, so bold gets the space regular left; 0 means some
    // glyph did not fit.
    if (stbtt_PackFontRanges(&pack, files[i].data(), 0, ranges, kRangeCount) == 0) {
      stbtt_PackEnd(&pack);
      error = "the font atlas is too small for " + *paths[i];
      return nullptr;
    }
    Face& face = atlas->faces_[i];
    face.ranges.clear();
    for (const auto& range : packed) face.ranges.push_back(ToGlyphs(range));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units to pixels, chosen so that ascent minus descent is kBakePixels. Descent is
    // normally negative, which is why lineHeight subtracts it.
    float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    face.ascent = ascent * scale;
    face.descent = descent * scale;
    face.line_gap = gap * scale;
  }
  stbtt_PackEnd(&pack);
  return atlas;
}

const FontAtlas::Glyph& FontAtlas::Find(bool bold, std::uint32_t cp) const {
  const Face& face = faces_[bold ? 1 : 0];
  for (int r = 0; r < kRangeCount; ++r) {
    const std::uint32_t first = static_cast<std::uint32_t>(kRanges[r].first);
    // The end is exclusive. For 0xe9 (233) the Latin-1 range from 160 matches, giving index 73.
    if (cp >= first && cp < first + static_cast<std::uint32_t>(kRanges[r].count)) {
      return face.ranges[r][cp - first];
    }
  }
  // '?' is 63 and the first range starts at 32, so this is glyph 31 of that range.
  return face.ranges[0]['?' - kRanges[0].first];
}

}  // namespace bs
