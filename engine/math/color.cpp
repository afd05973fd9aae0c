/*
 * Turns colour text into a Color by way of one packed number, with red in the top byte and alpha
 * in the lowest. Hex digits are shifted into that form, while names are looked up in a table that
 * already holds it.
 */
#include "engine/math/color.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace bs {
namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t rgba;
};

// Names must be lower case, since Parse lowers only its input. Some values differ from the Color
// constants: "green" here has a green channel of 128/255, but Color::green() has 1.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},  {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},  {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},    {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff}, {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},   {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color FromRgba(std::uint32_t v) {
  return Color::FromBytes(static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xff),
                          static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff));
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : hex) {
      int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // Six digits mean an opaque colour: "#ff8000" becomes 0xff8000ff.
    if (hex.size() == 6) value = (value << 8) | 0xff;
    return FromRgba(value);
  }
  for (const NamedColor& named : kNamedColors) {
    // Equal lengths keep the index below within both strings.
    if (named.name.size() != text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < text.size() && same; ++i) {
      // The cast matters because tolower is undefined for negative char values.
      same = std::tolower(static_cast<unsigned char>(text[i])) == named.name[i];
    }
    if (same) return FromRgba(named.rgba);
  }
  return std::nullopt;
}

}  // namespace bs
