/*
 * Keeps one hidden window and renderer for the tests of a suite and gives them pixel helpers.
 * Suite set-up opens both or records why it could not, and each test's SetUp then skips with that
 * reason or makes the GL context current. A test builds a World, steps it, and gets the frame back
 * from Draw as a Screenshot for the helpers to measure.
 */
#include "tests/render/render_fixture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/input/input.h"

namespace bs::testing {

std::unique_ptr<GameWindow> RenderTest::window_;
std::unique_ptr<FrameRenderer> RenderTest::renderer_;
std::string RenderTest::skip_reason_;

void RenderTest::SetUpTestSuite() {
  // A recorded failure is kept, so later suites skip at once instead of trying to open the window
  // again.
  if (window_ || !skip_reason_.empty()) return;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    skip_reason_ = "no display (DISPLAY is unset)";
    return;
  }
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.visible = false;
  options.resizable = false;
  std::string error;
  window_ = GameWindow::Open(options, error);
  if (!window_) {
    skip_reason_ = error;
    return;
  }
  renderer_ = FrameRenderer::Create(FrameRendererOptions{}, error);
  if (!renderer_) {
    // SetUp looks only at window_, so the window must go too for the tests to skip.
    window_.reset();
    skip_reason_ = error;
  }
}

void RenderTest::TearDownTestSuite() {
  // The renderer goes first, while the window's GL context still exists.
  renderer_.reset();
  window_.reset();
}

void RenderTest::SetUp() {
  if (!window_) GTEST_SKIP() << skip_reason_;
  window_->MakeCurrent();
}

Screenshot RenderTest::Draw(World& world) {
  renderer_->Render(world, window_->framebufferWidth(), window_->framebufferHeight());
  glFinish();
  return ReadFramebuffer(window_->framebufferWidth(), window_->framebufferHeight());
}

std::unique_ptr<World> RenderTest::NewWorld() {
  auto world = std::make_unique<World>();
  world->AddSystem<Input>(kWidth, kHeight);
  return world;
}

Camera* RenderTest::AddCamera(World& world, Vec3 position, Vec3 euler_angles) {
  GameObject* object = world.CreateObject("Main Camera");
  object->SetTag(Camera::kMainCameraTag);
  object->transform().SetPosition(position);
  object->transform().SetEulerAngles(euler_angles);
  return object->AddComponent<Camera>();
}

Color PixelAt(const Screenshot& shot, int x, int y) {
  // A point outside the frame reads the nearest edge pixel: x = 320 gives column 319.
  x = std::clamp(x, 0, shot.width - 1);
  y = std::clamp(y, 0, shot.height - 1);
  const std::uint8_t* p = shot.At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

Color MeanOver(const Screenshot& shot, int x0, int y0, int x1, int y1) {
  Color sum{0, 0, 0, 0};
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(shot.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(shot.width, x1); ++x) {
      Color c = PixelAt(shot, x, y);
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
      ++n;
    }
  }
  // A rectangle wholly outside the frame gives all zeros, alpha included, instead of dividing by
  // zero.
  if (n == 0) return sum;
  return {sum.r / n, sum.g / n, sum.b / n, 1.0f};
}

// The upper bounds are exclusive. The test is a plain function pointer, so a lambda passed here
// cannot capture.
int CountWhere(const Screenshot& shot, int x0, int y0, int x1, int y1, bool (*test)(Color)) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(shot.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(shot.width, x1); ++x) {
      if (test(PixelAt(shot, x, y))) ++n;
    }
  }
  return n;
}

// Ranges from 0 to 3 for channels in 0..1, with black against white giving 3; alpha is ignored.
float Difference(Color a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

}  // namespace bs::testing
