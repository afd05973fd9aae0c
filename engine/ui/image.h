#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace bs {

// A sprite (by resource name) or a plain coloured rectangle. A filled image shows only the
// fillAmount part of itself (reload indicators, health bars, stat bars).
class Image : public Graphic {
 public:
  enum class Type { kSimple, kSliced, kTiled, kFilled };
  enum class FillMethod { kHorizontal, kVertical, kRadial90, kRadial180, kRadial360 };
  // Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
  // 1 right, 2 top, 3 left.
  static constexpr int kOriginLeft = 0;
  static constexpr int kOriginRight = 1;
  static constexpr int kOriginBottom = 0;
  static constexpr int kOriginTop = 1;

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fill_method_; }
  void SetFillMethod(FillMethod method) { fill_method_ = method; }
  int fillOrigin() const { return fill_origin_; }
  void SetFillOrigin(int origin) {
    if (origin >= 0 && origin <= 3) fill_origin_ = origin;
  }
  float fillAmount() const { return fill_amount_; }
  // Clamped to 0..1; non-finite values are refused.
  void SetFillAmount(float amount);
  bool fillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool on) { fill_clockwise_ = on; }
  bool preserveAspect() const { return preserve_aspect_; }
  void SetPreserveAspect(bool on) { preserve_aspect_ = on; }
  // Rounds the corners of a plain rectangle by this radius in canvas units; 0 keeps them square.
  // Negative and non-finite values are refused.
  float cornerRadius() const { return corner_radius_; }
  void SetCornerRadius(float radius);

 private:
  std::string sprite_;
  Type type_ = Type::kSimple;
  FillMethod fill_method_ = FillMethod::kRadial360;
  int fill_origin_ = 0;
  float fill_amount_ = 1.0f;
  bool fill_clockwise_ = true;
  bool preserve_aspect_ = false;
  float corner_radius_ = 0.0f;
};

}  // namespace bs
