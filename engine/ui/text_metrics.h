#pragma once

#include <functional>

#include "engine/math/vec2.h"

namespace bs {

class Text;

// How big a text is when drawn, for layouts that size themselves to their text (a chat log
// that grows line by line). The World keeps one (world.Context<TextMetrics>()); without a font
// it estimates from the font size, and the renderer installs its font's real measure.
class TextMetrics {
 public:
  // The size in canvas units of the text laid out within wrap_width (no wrapping at 0 or less).
  using Measurer = std::function<Vec2(const Text& text, float wrap_width)>;

  // Average advance of a character and height of a line, as fractions of the font size.
  static constexpr float kEstimatedAdvance = 0.55f;
  static constexpr float kEstimatedLineHeight = 1.15f;

  Vec2 Measure(const Text& text, float wrap_width) const;
  // Nothing returns to the estimate.
  void SetMeasurer(Measurer measurer) { measurer_ = std::move(measurer); }

  // The font-less estimate: lines split at line breaks and, within wrap_width, between words.
  static Vec2 Estimate(const Text& text, float wrap_width);

 private:
  Measurer measurer_;
};

}  // namespace bs
