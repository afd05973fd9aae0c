#include "engine/ui/utf8.h"

namespace bs::utf8 {
namespace {

// Length of the well-formed character at text[i], or 0 when the bytes there are broken.
std::size_t CharLength(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char first = byte(i);
  std::size_t n = 0;
  unsigned int code = 0;
  if (first < 0x80) return 1;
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
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr unsigned int kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kMinForLength[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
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

}  // namespace bs::utf8
