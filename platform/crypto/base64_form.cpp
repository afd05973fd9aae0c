/*
 * Accepts a text only when it is strict Base64 and reports its padding, which both decoders
 * subtract from their output size.
 */
#include "platform/crypto/base64_form.h"

#include <algorithm>

namespace bs::crypto {
namespace {

bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::optional<std::size_t> StrictBase64Padding(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  // "AB=C" counts one here, then fails the letter check because of its '='.
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding),
                   IsBase64Letter)) {
    return std::nullopt;
  }
  return padding;
}

}  // namespace bs::crypto
