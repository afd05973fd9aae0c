/*
 * Walks UTF-8 text one character at a time, with CharLength deciding whether the bytes at an index
 * form a valid character. Where they do not, Length and Prefix count one byte as a character,
 * Sanitize skips it and ToUpper copies it, so every loop moves on by at least one byte. ToUpper
 * decodes each character, maps it and encodes it again with Append.
 */
#include "engine/ui/utf8.h"

#include <locale>
#include <stdexcept>

namespace bs::utf8 {
namespace {

// Length of the well-formed character at text[i], or 0 when the bytes there are broken; its
// code point goes to *decoded when asked for.
std::size_t CharLength(std::string_view text, std::size_t i, char32_t* decoded = nullptr) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char first = byte(i);
  std::size_t n = 0;
  unsigned int code = 0;
  if (first < 0x80) {
    if (decoded != nullptr) *decoded = first;
    return 1;
  }
  if ((first & 0xE0) == 0xC0) {
    n = 2;
    code = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    n = 3;
    code = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    n = 4;
    code = first & 0x07;
  } else {
    return 0;
  }
  // A character cut short by the end of the text counts as broken; testing this first keeps the
  // loop below inside the text.
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82 and ends as
    // 0x20AC.
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr unsigned int kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (C0 80 would decode to 0, below the 0x80 that two bytes need), values
  // past the Unicode range and surrogates.
  if (code < kMinForLength[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (decoded != nullptr) *decoded = code;
  return n;
}

// Expects a valid code point and does not check it. 0xE9 takes the two-byte branch and gives C3
// A9.
void Append(std::string& out, char32_t code) {
  auto put = [&](unsigned int byte) { out.push_back(static_cast<char>(byte)); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

// The case mapping of the C library's Unicode locale, whatever locale the program runs in;
// nullptr where the system has none.
const std::ctype<wchar_t>* UnicodeCase() {
  static const std::ctype<wchar_t>* facet = []() -> const std::ctype<wchar_t>* {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      try {
        // Static because the facet belongs to the locale and the returned pointer must stay valid.
        // If the constructor throws, the static stays uninitialised and the next name is tried.
        static const std::locale unicode(name);
        return &std::use_facet<std::ctype<wchar_t>>(unicode);
      } catch (const std::runtime_error&) {
      }
    }
    return nullptr;
  }();
  return facet;
}

}  // namespace

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = CharLength(text, i);
    i += n == 0 ? 1 : n;
    ++count;
  }
  return count;
}

std::string Sanitize(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = CharLength(text, i);
    if (n == 0) {
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

void PopBack(std::string& text) {
  if (text.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a final C3 A9 is removed as one
  // character.
  std::size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

std::string Prefix(std::string_view text, std::size_t max_chars) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < max_chars; ++count) {
    std::size_t n = CharLength(text, i);
    i += n == 0 ? 1 : n;
  }
  return std::string(text.substr(0, i));
}

std::string ToUpper(std::string_view text) {
  const std::ctype<wchar_t>* unicode = UnicodeCase();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const std::size_t n = CharLength(text, i, &code);
    if (n == 0) {
      out.push_back(text[i++]);
      continue;
    }
    i += n;
    if (unicode != nullptr) {
      code = static_cast<char32_t>(unicode->toupper(static_cast<wchar_t>(code)));
    } else if (code >= U'a' && code <= U'z') {
      // Without a Unicode locale only a to z change; other characters are written back as they
      // were.
      code = code - U'a' + U'A';
    }
    Append(out, code);
  }
  return out;
}

}  // namespace bs::utf8
