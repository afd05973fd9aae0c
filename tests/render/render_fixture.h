#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/math/color.h"
#include "platform/window/game_window.h"
#include "render/frame_renderer.h"
#include "render/screenshot.h"

namespace bs::testing {

// A hidden window with the renderer, one per test program; tests skip when no display or
// GL context is there.
class RenderTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // A World whose screen is the test window.
  static std::unique_ptr<World> NewWorld();
  static Camera* AddCamera(World& world, Vec3 position, Vec3 euler_angles);

 protected:
  void SetUp() override;

  // Draws the World and reads the frame back.
  Screenshot Draw(World& world);
  FrameRenderer& renderer() { return *renderer_; }

  static std::unique_ptr<GameWindow> window_;
  static std::unique_ptr<FrameRenderer> renderer_;
  static std::string skip_reason_;
};

// A pixel as colour channels 0..1.
Color PixelAt(const Screenshot& shot, int x, int y);
// Mean colour over a rectangle of pixels (bottom-left origin, clipped to the frame).
Color MeanOver(const Screenshot& shot, int x0, int y0, int x1, int y1);
// Pixels of the rectangle for which the test holds.
int CountWhere(const Screenshot& shot, int x0, int y0, int x1, int y1, bool (*test)(Color));
float Difference(Color a, Color b);

}  // namespace bs::testing
