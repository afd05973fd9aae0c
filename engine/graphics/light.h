#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace bs {

class World;

// A light source on its object. A directional light (the sun) shines along the object's
// forward; point and spot lights shine from its position out to their range.
class Light : public Component {
 public:
  enum class Type { kDirectional, kPoint, kSpot };

  Light() = default;
  explicit Light(Type type) : type_(type) {}

  // The sun: the first enabled directional light on an active object; nullptr for none.
  static Light* Sun(World& world);

  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
  float range() const { return range_; }
  void SetRange(float range) { range_ = range < 0.0f ? 0.0f : range; }
  // Full cone angle of a spot light, degrees.
  float spotAngle() const { return spot_angle_; }
  void SetSpotAngle(float degrees) { spot_angle_ = degrees; }
  bool shadows() const { return shadows_; }
  void SetShadows(bool shadows) { shadows_ = shadows; }

 private:
  Type type_ = Type::kDirectional;
  Color color_ = Color::white();
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spot_angle_ = 30.0f;
  bool shadows_ = false;
};

}  // namespace bs
