#pragma once

#include <memory>
#include <string>

#include "render/render_target.h"
#include "render/scene_renderer.h"
#include "render/ui_renderer.h"
#include "render/view_upscale.h"

namespace bs {

class FontAtlas;
class World;

struct FrameRendererOptions {
  std::string regular_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Draws a whole frame of a World into the current GL framebuffer: every camera by depth (or an
// overview when the scene has none) and then the screen's interface on top. At a graphics level
// that draws the 3D view below the screen's size the views go into a target of their own,
// brought up to the screen under the interface, which keeps the screen's own pixels, as do the
// sights over a frame's only view. It also gives the World's text layout the real measure of its
// font.
class FrameRenderer {
 public:
  // Nothing, with the reason in error, when the fonts or the GL programs fail.
  static std::unique_ptr<FrameRenderer> Create(const FrameRendererOptions& options,
                                               std::string& error);

  void Render(World& world, int width, int height);

  const SceneRenderer::Counts& sceneCounts() const { return scene_.counts(); }
  // The pixels the last frame's 3D view was drawn over: the screen's, or the graphics level's
  // share of them.
  int viewWidth() const { return view_width_; }
  int viewHeight() const { return view_height_; }

 private:
  FrameRenderer() = default;
  // The cameras' views (and the canvases in the world) over width x height pixels of the bound
  // framebuffer; with overlays_apart a frame's only view leaves its overlays out.
  void DrawViews(World& world, int width, int height, bool overlays_apart);
  // The overlays of a frame's only view, at the screen's size over the view brought up to it.
  void DrawOverlaysOnScreen(World& world, int width, int height);

  std::shared_ptr<FontAtlas> font_;
  SceneRenderer scene_;
  std::unique_ptr<UiRenderer> ui_;
  RenderTarget view_target_;
  ViewUpscale upscale_;
  int view_width_ = 0;
  int view_height_ = 0;
};

}  // namespace bs
