/*
 * Checks OutsideView on a table of boxes, each placed by a model matrix and tested against one
 * fixed camera projection.
 */
#include "render/view_culling.h"

#include <gtest/gtest.h>

namespace bs {
namespace {

// The camera at the origin looks along +Z with a 60 degree view, 0.3 to 1000 metres.
TEST(ViewCullingTest, OnlyABoxWhollyBeyondOneSideOfTheViewIsLeftOut) {
  const Matrix4 view_projection = Matrix4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
  struct Case {
    const char* what;
    Vec3 position;
    Vec3 scale;
    bool outside;
  };
  // At depth 50 half the view's width is 50 * tan(30 degrees) * 16/9, about 51.3, so the box
  // centred at x = -52 still reaches in with its right part. The box around the eye has corners
  // off several sides, but not all beyond one side, so it stays.
  const Case cases[] = {
      {"ahead", {0, 0, 50}, {4, 4, 4}, false},
      {"behind", {0, 0, -50}, {4, 4, 4}, true},
      {"far to the left", {-200, 0, 50}, {4, 4, 4}, true},
      {"far above", {0, 200, 50}, {4, 4, 4}, true},
      {"beyond the far plane", {0, 0, 1200}, {4, 4, 4}, true},
      {"from behind the eye to ahead", {0, 0, 0}, {4, 4, 100}, false},
      {"around the eye", {0, 0, 0}, {500, 500, 500}, false},
      {"just reaching into the left edge", {-52, 0, 50}, {4, 4, 4}, false},
  };
  const Bounds unit_box(Vec3::zero(), Vec3::one());
  for (const Case& c : cases) {
    const Matrix4 model = Matrix4::TRS(c.position, Quat::Identity(), c.scale);
    EXPECT_EQ(OutsideView(unit_box, model, view_projection), c.outside) << c.what;
  }
}

}  // namespace
}  // namespace bs
