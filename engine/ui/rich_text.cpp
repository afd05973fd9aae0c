/*
 * Splits marked-up text into styled runs in one pass. At each '<' ReadTag yields a complete known
 * tag or nothing, and in the latter case the character is kept as text. Tags change a counter for
 * bold or italic and a stack for colour or size; the text gathered so far is then stored, and the
 * next run takes its style from that state. Stripping uses the same parser, so both agree on what
 * counts as a tag.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <cmath>

#include "engine/math/float_text.h"

namespace bs {
namespace {

enum class TagKind { kBold, kItalic, kColor, kSize };

struct Tag {
  TagKind kind;
  bool closing = false;
  std::optional<Color> color;
  float size = 0.0f;
  std::size_t length = 0;  // characters from '<' through '>'
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative values, which bytes of non-ASCII text
    // can give.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view Unquote(std::string_view value) {
  // The length check keeps a lone quote from counting as both ends of a pair; quotes that differ
  // are left in the value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Reads the tag that starts at text[0] == '<', if it is one we know.
std::optional<Tag> ReadTag(std::string_view text) {
  // The first '>' ends the tag, even inside quotes. For a plain bold tag it is found at 2, giving
  // a body of one character and a length of 3.
  std::size_t close = text.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(1, close - 1);
  Tag tag{TagKind::kBold};
  tag.length = close + 1;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  std::size_t equals = body.find('=');
  // Without an equals sign the position is npos, and substr returns the whole body as the name.
  std::string_view name = body.substr(0, equals);
  std::string_view value =
      equals == std::string_view::npos ? std::string_view{} : Unquote(body.substr(equals + 1));
  bool has_value = equals != std::string_view::npos;
  if (EqualsNoCase(name, "b") || EqualsNoCase(name, "i")) {
    if (has_value) return std::nullopt;
    tag.kind = EqualsNoCase(name, "b") ? TagKind::kBold : TagKind::kItalic;
    return tag;
  }
  if (EqualsNoCase(name, "color")) {
    tag.kind = TagKind::kColor;
    // A closing tag that carries a value is not a tag and stays visible as text.
    if (tag.closing) return has_value ? std::nullopt : std::optional<Tag>(tag);
    tag.color = Color::Parse(value);
    if (!tag.color) return std::nullopt;
    return tag;
  }
  if (EqualsNoCase(name, "size")) {
    tag.kind = TagKind::kSize;
    if (tag.closing) return has_value ? std::nullopt : std::optional<Tag>(tag);
    const std::optional<float> size = ParseFloatText(value);
    if (!size || !std::isfinite(*size) || *size <= 0.0f) return std::nullopt;
    tag.size = *size;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;
  TextRun current;
  // The finished text is stored with the old style before the new one is loaded, so call this
  // after the counters and stacks have changed. Empty text adds no run: two tags in a row yield a
  // single run with both styles.
  auto flush = [&] {
    if (!current.text.empty()) runs.push_back(current);
    current.text.clear();
    current.color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
    current.size = sizes.empty() ? std::nullopt : std::optional<float>(sizes.back());
    current.bold = bold > 0;
    current.italic = italic > 0;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    std::optional<Tag> tag = text[i] == '<' ? ReadTag(text.substr(i)) : std::nullopt;
    if (!tag) {
      current.text.push_back(text[i]);
      ++i;
      continue;
    }
    i += tag->length;
    switch (tag->kind) {
      case TagKind::kBold:
        // Counting lets nested bold tags close one by one, and a surplus closing tag stops at 0
        // instead of cancelling a later opening one.
        bold = tag->closing ? std::max(0, bold - 1) : bold + 1;
        break;
      case TagKind::kItalic:
        italic = tag->closing ? std::max(0, italic - 1) : italic + 1;
        break;
      case TagKind::kColor:
        if (!tag->closing) {
          colors.push_back(*tag->color);
        } else if (!colors.empty()) {
          // Closing returns to the enclosing colour: after red, then blue, one closing tag brings
          // red back.
          colors.pop_back();
        }
        break;
      case TagKind::kSize:
        if (!tag->closing) {
          sizes.push_back(tag->size);
        } else if (!sizes.empty()) {
          sizes.pop_back();
        }
        break;
    }
    flush();
  }
  // Text after the last tag has had no flush yet.
  if (!current.text.empty()) runs.push_back(current);
  return runs;
}

std::string StripRichTextTags(std::string_view text) {
  std::string plain;
  for (const TextRun& run : ParseRichText(text)) plain += run.text;
  return plain;
}

}  // namespace bs
