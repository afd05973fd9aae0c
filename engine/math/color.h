/*
 * Holds a colour as four floats with blending, scaling and tinting. The constructors and operators
 * do not clamp, so results can leave the 0..1 range.
 */
#pragma once

#include <optional>
#include <string_view>

#include "engine/math/mathf.h"

namespace bs {

// Linear RGBA, each channel 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // A default Color is opaque black, not transparent.
  float a = 1.0f;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Green is 235/255 and blue 4/255, so this differs from the "yellow" that Parse returns.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  static Color Lerp(Color x, Color y, float t) {
    // Limiting t keeps the result between x and y: channels 0.2 and 0.6 at t = 0.25 give 0.3.
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // From 8-bit channels.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "#rrggbb", "#rrggbbaa" or a colour name used in rich text ("red", "orange", ...);
  // nothing for anything else.
  static std::optional<Color> Parse(std::string_view text);

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Compares exactly, so colours that differ by a rounding error are unequal.
inline bool operator==(Color x, Color y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(Color x, Color y) {
  return !(x == y);
}
// Alpha is scaled too; WithAlpha can put the old value back.
inline Color operator*(Color x, float s) {
  return {x.r * s, x.g * s, x.b * s, x.a * s};
}
// Tints channel by channel, so white leaves the other colour unchanged.
inline Color operator*(Color x, Color y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

}  // namespace bs
