#pragma once

#include <memory>
#include <string>

#include "render/scene_renderer.h"
#include "render/ui_renderer.h"

namespace bs {

class FontAtlas;
class World;

struct FrameRendererOptions {
  std::string regular_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Draws a whole frame of a World into the current GL framebuffer: every camera by depth (or an
// overview when the scene has none) and then the screen's interface on top. It also gives
// the World's text layout the real measure of its font.
class FrameRenderer {
 public:
  // Nothing, with the reason in error, when the fonts or the GL programs fail.
  static std::unique_ptr<FrameRenderer> Create(const FrameRendererOptions& options,
                                               std::string& error);

  void Render(World& world, int width, int height);

  const SceneRenderer::Counts& sceneCounts() const { return scene_.counts(); }

 private:
  FrameRenderer() = default;

  std::shared_ptr<FontAtlas> font_;
  SceneRenderer scene_;
  std::unique_ptr<UiRenderer> ui_;
};

}  // namespace bs
