/*
 * Works out how many screen pixels make one canvas unit and, from that, how large a canvas is.
 * size divides screenSize by scaleFactor, which looks at the render mode, then the scale mode,
 * then the match mode. The setters silently keep the old value when given one the arithmetic
 * cannot use.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace bs {

void Canvas::SetReferenceResolution(Vec2 resolution) {
  // Written as a negated test so that NaN, which fails both comparisons, is refused too.
  if (!(resolution.x >= 1.0f && resolution.y >= 1.0f) || !std::isfinite(resolution.x) ||
      !std::isfinite(resolution.y)) {
    return;
  }
  reference_resolution_ = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) {
  if (std::isfinite(match)) match_ = Mathf::Clamp01(match);
}

void Canvas::SetConstantScaleFactor(float factor) {
  if (std::isfinite(factor) && factor > 0.0f) constant_scale_factor_ = factor;
}

Vec2 Canvas::screenSize() const {
  if (const Input* input = world().FindSystem<Input>()) return input->screenSize();
  return reference_resolution_;
}

float Canvas::scaleFactor() const {
  if (render_mode_ == RenderMode::kWorldSpace) return 1.0f;
  if (scale_mode_ == ScaleMode::kConstantPixelSize) return constant_scale_factor_;
  Vec2 screen = screenSize();
  if (screen_match_mode_ == ScreenMatchMode::kExpand) {
    return std::min(screen.x / reference_resolution_.x, screen.y / reference_resolution_.y);
  }
  // With a match of 0.5, a screen twice as wide and half as high as the reference gives logs 1 and
  // -1, which blend to 0, a factor of 1.
  float log_width = std::log2(screen.x / reference_resolution_.x);
  float log_height = std::log2(screen.y / reference_resolution_.y);
  return std::exp2(Mathf::LerpUnclamped(log_width, log_height, match_));
}

Vec2 Canvas::size() const {
  // A nested canvas, like a world-space one, takes its size from its own rectangle.
  if (render_mode_ == RenderMode::kWorldSpace || !isRootCanvas()) {
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect != nullptr ? rect->size() : Vec2::zero();
  }
  return screenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

}  // namespace bs
