#pragma once

#include <string>
#include <string_view>

namespace bs::utf8 {

// Number of characters (code points) in well-formed UTF-8.
std::size_t Length(std::string_view text);
// The well-formed characters of text, in order; broken byte sequences are dropped.
std::string Sanitize(std::string_view text);
// Removes the last character, if any.
void PopBack(std::string& text);
// The first max_chars characters.
std::string Prefix(std::string_view text, std::size_t max_chars);

}  // namespace bs::utf8
