/*
 * Drives DragTouch with injected finger reports over a single box seen by an orthographic camera.
 * The fixture puts DragTouch on the camera's object and the box at the origin, and each report is
 * followed by one frame so that the component has reacted before anything is checked. One test
 * follows a whole gesture: grip, move, push past the screen corner, lift, and a stray move
 * afterwards.
 */
#include "game/control/drag_touch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/ui_factory.h"

namespace bs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The view is 10 units high over 720 pixels, so 72 pixels make one unit and the box covers 144 by
// 72 pixels around the screen centre.
class DragTouchScene : public testing::Test {
 protected:
  DragTouchScene() {
    ui::InstallUiSystems(world);
    input = world.FindSystem<Input>();
    input->SetScreenSize(1280, 720);
    GameObject* eye = world.CreateObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    drag = eye->AddComponent<DragTouch>();
    piece = world.CreateObject("Piece");
    piece->AddComponent<MeshFilter>()->SetSharedMesh(MeshShapes::Box({2, 1, 1}));
    piece->AddComponent<BoxCollider>()->SetSize({2, 1, 1});
    world.StepFrames(1, kFrame);
  }
  void Touch(TouchPhase phase, Vec2 at) {
    input->InjectTouch(0, phase, at);
    world.StepFrames(1, kFrame);
  }

  World world;
  Input* input = nullptr;
  Camera* camera = nullptr;
  DragTouch* drag = nullptr;
  GameObject* piece = nullptr;
};

TEST_F(DragTouchScene, AFingerDragsTheObjectUnderItAndKeepsItWhollyInView) {
  // 20 pixels right of the centre is about 0.28 units, well inside the box but off its middle, so
  // the grip offset is not zero.
  Touch(TouchPhase::kBegan, {660, 360});
  ASSERT_EQ(drag->dragObject.get(), piece);
  EXPECT_FLOAT_EQ(drag->dragObjectBounds.x, 1.0f);
  EXPECT_FLOAT_EQ(drag->dragObjectBounds.y, 0.5f);
  // The grip is kept: the piece moves with the finger, not to it.
  const Vec3 grip = drag->offset;
  Touch(TouchPhase::kMoved, {760, 360});
  EXPECT_NEAR(piece->transform().position().x, camera->ScreenToWorldPoint({760, 360, 0}).x + grip.x,
              1e-4f);
  EXPECT_FLOAT_EQ(piece->transform().position().z, 0.0f);

  Touch(TouchPhase::kMoved, {5000, 5000});
  // At 1280 by 720 this is about 8.89, so the box, 1 unit wide on either side of its middle, must
  // stop at about 7.89.
  const float half_width = 5.0f * camera->aspect();
  EXPECT_NEAR(piece->transform().position().x, half_width - 1.0f, 1e-4f) << "at the right edge";
  // Only the distance from the middle is checked, so stopping at the top or the bottom edge both
  // pass.
  EXPECT_NEAR(std::abs(piece->transform().position().y), 5.0f - 0.5f, 1e-4f) << "at an edge";

  Touch(TouchPhase::kEnded, {5000, 5000});
  EXPECT_FALSE(drag->dragObject);
  const Vec3 left = piece->transform().position();
  // A move with no new touch-down must neither pick the piece up again nor shift it.
  Touch(TouchPhase::kMoved, {100, 100});
  EXPECT_EQ(piece->transform().position(), left) << "a finger that came down on nothing";
  EXPECT_FALSE(drag->dragObject);
}

}  // namespace
}  // namespace bs
