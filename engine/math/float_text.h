#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bs {

// Floats as the game stores them in text (preference files, scrambled preference values, rich
// text sizes), the same on every build: the shortest text that reads back as the same float, in
// plain or exponent form, whichever is shorter (plain on a tie), as std::to_chars writes it:
// "0.1", "100", "1e+10", "-2.5".
std::string ShortestFloatText(float value);

// The whole text as a float, as std::from_chars reads it: an optional '-', digits with an
// optional point and exponent, or inf and nan; no spaces, no '+', no hexadecimal. Nothing for
// anything else or a value out of the float's range.
std::optional<float> ParseFloatText(std::string_view text);

// The same two through the C library (snprintf and strtof), for standard libraries without
// floating-point to_chars and from_chars (the web build's); tests hold them to the same texts.
std::string CLibraryFloatText(float value);
std::optional<float> CLibraryParseFloat(std::string_view text);

}  // namespace bs
