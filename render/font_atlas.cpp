#include "render/font_atlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace bs {
namespace {

constexpr int kAsciiFirst = 32;
constexpr int kAsciiCount = 95;
constexpr int kLatinFirst = 160;
constexpr int kLatinCount = 96;

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

std::vector<FontAtlas::Glyph> ToGlyphs(const std::vector<stbtt_packedchar>& packed) {
  std::vector<FontAtlas::Glyph> glyphs(packed.size());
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
  if (stbtt_PackBegin(&pack, atlas->pixels_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr) == 0) {
    error = "cannot start the font atlas";
    return nullptr;
  }
  for (int i = 0; i < 2; ++i) {
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, files[i].data(), stbtt_GetFontOffsetForIndex(files[i].data(), 0)) ==
        0) {
      stbtt_PackEnd(&pack);
      error = "not a font: " + *paths[i];
      return nullptr;
    }
    std::vector<stbtt_packedchar> ascii(kAsciiCount);
    std::vector<stbtt_packedchar> latin(kLatinCount);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakePixels;
    ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = ascii.data();
    ranges[1].font_size = kBakePixels;
    ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = latin.data();
    if (stbtt_PackFontRanges(&pack, files[i].data(), 0, ranges, 2) == 0) {
      stbtt_PackEnd(&pack);
      error = "the font atlas is too small for " + *paths[i];
      return nullptr;
    }
    Face& face = atlas->faces_[i];
    face.ascii = ToGlyphs(ascii);
    face.latin1 = ToGlyphs(latin);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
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
  if (cp >= kAsciiFirst && cp < kAsciiFirst + kAsciiCount) return face.ascii[cp - kAsciiFirst];
  if (cp >= kLatinFirst && cp < kLatinFirst + kLatinCount) return face.latin1[cp - kLatinFirst];
  return face.ascii['?' - kAsciiFirst];
}

}  // namespace bs
