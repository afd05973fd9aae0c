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
// Every letter in capitals, accented Latin, Greek and Cyrillic included (one character for one:
// "ß" stays); broken byte sequences are kept as they are.
std::string ToUpper(std::string_view text);

}  // namespace bs::utf8
