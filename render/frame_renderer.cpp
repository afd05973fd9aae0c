#include "render/frame_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_level.h"
#include "engine/graphics/quality_settings.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "render/font_atlas.h"
#include "render/render_view.h"
#include "render/text_layout.h"

namespace bs {
namespace {

int ScaledSize(int size, float scale) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

}  // namespace

std::unique_ptr<FrameRenderer> FrameRenderer::Create(const FrameRendererOptions& options,
                                                     std::string& error) {
  std::unique_ptr<FrameRenderer> renderer(new FrameRenderer());
  renderer->font_ = FontAtlas::Load(options.regular_font, options.bold_font, error);
  if (!renderer->font_) return nullptr;
  if (!renderer->scene_.Init(error)) return nullptr;
  renderer->ui_ = std::make_unique<UiRenderer>(renderer->font_);
  if (!renderer->ui_->Init(error) || !renderer->upscale_.Init(error)) return nullptr;
  return renderer;
}

void FrameRenderer::DrawViews(World& world, int width, int height, bool overlays_apart) {
  const SceneLook look = SceneLook::Of(world);
  std::vector<Camera*> cameras = Camera::AllCameras(world);
  // A first camera over the whole screen that fills every pixel with sky or its own colour
  // leaves nothing of the old frame; a software GPU then saves a pass over the colours.
  auto covers_screen = [](const Camera& first) {
    const Rect r = first.rect();
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= 1.0f && r.y + r.height >= 1.0f &&
           (first.clearFlags() == Camera::ClearFlags::kSkybox ||
            first.clearFlags() == Camera::ClearFlags::kSolidColor);
  };
  const bool covered = cameras.empty() || covers_screen(*cameras.front());
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(covered ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (cameras.empty()) {
    RenderView view = RenderView::Overview(width, height);
    view.fresh_target = true;
    view.only_view = true;
    view.overlays_apart = overlays_apart;
    scene_.Draw(world, view, look);
    ui_->DrawWorldCanvases(world, view.view_projection);
  }
  const Camera* main = Camera::Main(world);
  for (const Camera* camera : cameras) {
    RenderView view = RenderView::Of(*camera, width, height);
    view.fresh_target = camera == cameras.front();
    view.only_view = cameras.size() == 1;
    view.overlays_apart = overlays_apart && view.only_view;
    scene_.Draw(world, view, look);
    if (camera == main) {
      glViewport(view.x, view.y, view.width, view.height);
      ui_->DrawWorldCanvases(world, view.view_projection);
    }
  }
}

void FrameRenderer::DrawOverlaysOnScreen(World& world, int width, int height) {
  std::vector<Camera*> cameras = Camera::AllCameras(world);
  if (cameras.size() > 1) return;
  const RenderView view = cameras.empty() ? RenderView::Overview(width, height)
                                          : RenderView::Of(*cameras.front(), width, height);
  scene_.DrawOverlays(world, view, SceneLook::Of(world));
}

void FrameRenderer::Render(World& world, int width, int height) {
  if (width < 1 || height < 1) return;
  // The measure holds the font itself, so it stays valid when the renderer goes first.
  std::shared_ptr<const FontAtlas> font = font_;
  world.Context<TextMetrics>().SetMeasurer([font](const Text& text, float wrap_width) {
    return LayoutText(*font, text, wrap_width).size;
  });

  const GraphicsLevel& level = GraphicsLevel::Of(QualitySettings::Of(world).GetQualityLevel());
  view_width_ = width;
  view_height_ = height;
  if (level.view_scale >= 1.0f) {
    DrawViews(world, width, height, false);
  } else {
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    view_width_ = ScaledSize(width, level.view_scale);
    view_height_ = ScaledSize(height, level.view_scale);
    view_target_.Bind(view_width_, view_height_);
    DrawViews(world, view_width_, view_height_, true);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    upscale_.Draw(view_target_, width, height);
    // A software GPU starts bringing the view up on its drawing threads while this one lays out
    // the sights and the interface, instead of waiting for the end of the frame.
    glFlush();
    DrawOverlaysOnScreen(world, width, height);
  }
  ui_->DrawScreenCanvases(world, width, height);
}

}  // namespace bs
