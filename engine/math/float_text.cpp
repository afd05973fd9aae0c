#include "engine/math/float_text.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bs {

// Standard libraries with floating-point to_chars and from_chars (feature-tested) use them; the
// web build's, Emscripten 3.1.6's libc++, has neither.
std::string ShortestFloatText(float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
#else
  return CLibraryFloatText(value);
#endif
}

std::optional<float> ParseFloatText(std::string_view text) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
#else
  return CLibraryParseFloat(text);
#endif
}

namespace {

// The plain form of the significant digits with the decimal exponent of the first one. A whole
// number is written with all of its digits, exactly, as to_chars does.
std::string PlainForm(float value, const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent >= count - 1) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.0f", static_cast<double>(value));
    return text.data();
  }
  if (exponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
         digits.substr(static_cast<std::size_t>(exponent + 1));
}

}  // namespace

// The fewest significant digits that read back exactly (the closest decimal of that many digits
// is the one that does), laid out as to_chars lays them out.
std::string CLibraryFloatText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0.0f) return sign + "0";
  std::array<char, 48> text{};
  // Nine significant digits always read back, so the loop ends by then.
  for (int precision = 0;; ++precision) {
    std::snprintf(text.data(), text.size(), "%.*e", precision,
                  static_cast<double>(std::fabs(value)));
    if (std::strtof(text.data(), nullptr) != std::fabs(value)) continue;
    // d.ddde[+-]xx: the digits without the point, and the exponent.
    const std::string scientific(text.data());
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1);
    if (e > 2) digits += scientific.substr(2, e - 2);
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const std::string plain = PlainForm(std::fabs(value), digits, exponent);
    return sign + (plain.size() <= scientific.size() ? plain : scientific);
  }
}

std::optional<float> CLibraryParseFloat(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '-') body.remove_prefix(1);
  if (body.empty() || body.front() == '+' ||
      std::isspace(static_cast<unsigned char>(body.front())) ||
      (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))) {
    return std::nullopt;
  }
  const std::string terminated(text);
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(terminated.c_str(), &end);
  if (end != terminated.c_str() + terminated.size()) return std::nullopt;
  // Out of range is a value lost to zero or infinity; a tiny value kept as a subnormal reads.
  if (errno == ERANGE && (value == 0.0f || std::isinf(value))) return std::nullopt;
  return value;
}

}  // namespace bs
