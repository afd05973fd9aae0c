#include "render/frame_renderer.h"

#include <GLES3/gl3.h>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "render/font_atlas.h"
#include "render/render_view.h"
#include "render/text_layout.h"

namespace bs {

std::unique_ptr<FrameRenderer> FrameRenderer::Create(const FrameRendererOptions& options,
                                                     std::string& error) {
  std::unique_ptr<FrameRenderer> renderer(new FrameRenderer());
  renderer->font_ = FontAtlas::Load(options.regular_font, options.bold_font, error);
  if (!renderer->font_) return nullptr;
  if (!renderer->scene_.Init(error)) return nullptr;
  renderer->ui_ = std::make_unique<UiRenderer>(renderer->font_);
  if (!renderer->ui_->Init(error)) return nullptr;
  return renderer;
}

void FrameRenderer::Render(World& world, int width, int height) {
  if (width < 1 || height < 1) return;
  // The measure holds the font itself, so it stays valid when the renderer goes first.
  std::shared_ptr<const FontAtlas> font = font_;
  world.Context<TextMetrics>().SetMeasurer([font](const Text& text, float wrap_width) {
    return LayoutText(*font, text, wrap_width).size;
  });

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
    scene_.Draw(world, view, look);
    ui_->DrawWorldCanvases(world, view.view_projection);
  }
  const Camera* main = Camera::Main(world);
  for (const Camera* camera : cameras) {
    RenderView view = RenderView::Of(*camera, width, height);
    view.fresh_target = camera == cameras.front();
    view.only_view = cameras.size() == 1;
    scene_.Draw(world, view, look);
    if (camera == main) {
      glViewport(view.x, view.y, view.width, view.height);
      ui_->DrawWorldCanvases(world, view.view_projection);
    }
  }
  ui_->DrawScreenCanvases(world, width, height);
}

}  // namespace bs
