/*
 * Checks client text byte by byte against length and character rules, and decodes percent escapes
 * in path segments. Decoding can yield any byte, including a slash or NUL, so the name checks
 * belong after it.
 */
#include "backend/names.h"

#include <algorithm>

namespace bs::backend {
namespace {

// Spelled-out ASCII ranges don't depend on the locale, and they refuse every byte of a multi-byte
// UTF-8 character.
bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool Matches(std::string_view text, std::size_t max, std::string_view extra) {
  if (text.empty() || text.size() > max) return false;
  return std::all_of(text.begin(), text.end(),
                     [&](char c) { return IsAlnum(c) || extra.find(c) != std::string_view::npos; });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool IsUserName(std::string_view text) {
  return Matches(text, 64, "_-.@");
}
bool IsBoardName(std::string_view text) {
  return Matches(text, 64, "_-");
}
bool IsCollectionName(std::string_view text) {
  return Matches(text, 64, "_-");
}
bool IsSaveName(std::string_view text) {
  return Matches(text, 100, "_-.");
}
bool IsEventName(std::string_view text) {
  // IsPlainLine accepts an empty text, so emptiness is refused here.
  return !text.empty() && IsPlainLine(text, 100);
}
bool IsEmail(std::string_view text) {
  return IsPlainLine(text, 254);
}

bool IsStorableText(std::string_view text, std::size_t max_bytes) {
  return text.size() <= max_bytes && text.find('\0') == std::string_view::npos;
}

bool IsPlainLine(std::string_view text, std::size_t max_chars) {
  if (text.size() > max_chars) return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without this cast.
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

std::optional<std::string> DecodePathSegment(std::string_view segment) {
  std::string out;
  out.reserve(segment.size());
  for (std::size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] != '%') {
      out.push_back(segment[i]);
      continue;
    }
    // Both digits must lie inside the segment: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65,
    // the letter A.
    if (i + 2 >= segment.size()) return std::nullopt;
    int high = HexDigit(segment[i + 1]);
    int low = HexDigit(segment[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

}  // namespace bs::backend
