#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace bs {

// How a surface is drawn: a shader kind the renderer knows ("Standard" lit, "Unlit", "Sea",
// "Sky", "Particle", "Line"), a colour, a texture by name with its tiling, and named extra
// values. Renderers share materials by handle; a renderer's own copy is made when it asks.
class Material {
 public:
  Material() = default;
  explicit Material(std::string shader, Color color = Color::white())
      : shader_(std::move(shader)), color_(color) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Empty for none.
  const std::string& mainTexture() const { return main_texture_; }
  void SetMainTexture(std::string texture_name) { main_texture_ = std::move(texture_name); }
  Vec2 mainTextureScale() const { return main_texture_scale_; }
  void SetMainTextureScale(Vec2 scale) { main_texture_scale_ = scale; }
  Vec2 mainTextureOffset() const { return main_texture_offset_; }
  void SetMainTextureOffset(Vec2 offset) { main_texture_offset_ = offset; }
  // Drawn after opaque surfaces, blended by alpha.
  bool transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }

  // An extra value: above 0.5 the surface is drawn over the finished scene, never hidden by what
  // stands in front of it (a gun's crosshair).
  static constexpr std::string_view kOverlay = "Overlay";

  // Extra values for particular shaders (wave height, reflection strength ...).
  void SetFloat(std::string_view key, float value);
  // The fallback when the key was never set.
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  bool HasFloat(std::string_view key) const;

 private:
  std::string name_;
  std::string shader_ = "Standard";
  Color color_ = Color::white();
  std::string main_texture_;
  Vec2 main_texture_scale_ = Vec2::one();
  Vec2 main_texture_offset_;
  bool transparent_ = false;
  std::map<std::string, float, std::less<>> floats_;
};

using MaterialHandle = std::shared_ptr<Material>;

}  // namespace bs
