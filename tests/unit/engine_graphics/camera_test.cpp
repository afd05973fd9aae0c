/*
 * Checks how a camera maps between world, viewport and screen, on numbers worked out by hand and
 * by going there and back. The same mapping is tested by four routes: single points, rays, a
 * physics raycast and the matrices, so a change to one that leaves the others behind shows up
 * here. The remaining tests cover which camera counts as the main one and how unusable settings
 * are turned into usable ones. Screen points have their origin at the bottom left, and their z is
 * the depth in front of the camera in world units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace bs {
namespace {

// Tangent of half the 60 degree view: at depth d the view reaches d * kTan30 above and below its
// axis.
constexpr float kTan30 = 0.57735027f;

// The default tag makes the camera eligible as the main one; pass another tag to keep it out of
// that choice.
Camera* MakeCamera(World& world, Vec3 position, Vec3 euler, const char* tag = "MainCamera") {
  GameObject* object = world.CreateObject("Camera");
  object->SetTag(tag);
  object->transform().SetPosition(position);
  object->transform().SetEulerAngles(euler);
  return object->AddComponent<Camera>();
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct ProjectionCase {
  const char* what;
  Vec3 camera_position;
  Vec3 camera_euler;
  bool orthographic;
  Vec3 world_point;
  Vec3 screen_point;  // on the default 1280 x 720 screen, 60 degree view
};

// In perspective the half height at depth 10 is 5.77 and the half width is that times 16/9, which
// gives the edges. The pitched camera stands 10 up and meets the sea 10 ahead, so the depth is the
// square root of 200, 14.142. The orthographic view has a half height of 5 at any depth: 2.5 is
// half of it, so y = 360 + 180 = 540.
const ProjectionCase kProjections[] = {
    {"straight ahead lands in the centre", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 10}, {640, 360, 10}},
    {"top edge of the view", {0, 0, 0}, {0, 0, 0}, false, {0, 10 * kTan30, 10}, {640, 720, 10}},
    {"right edge of the view",
     {0, 0, 0},
     {0, 0, 0},
     false,
     {10 * kTan30 * 16.0f / 9.0f, 0, 10},
     {1280, 360, 10}},
    {"bottom-left corner",
     {0, 0, 0},
     {0, 0, 0},
     false,
     {-20 * kTan30 * 16.0f / 9.0f, -20 * kTan30, 20},
     {0, 0, 20}},
    {"a camera turned to starboard looks along +X",
     {0, 0, 0},
     {0, 90, 0},
     false,
     {7, 0, 0},
     {640, 360, 7}},
    {"a camera pitched down 45 degrees sees the sea point below it",
     {0, 10, 0},
     {45, 0, 0},
     false,
     {0, 0, 10},
     {640, 360, 14.142136f}},
    {"a moved camera measures depth from itself",
     {5, 2, -3},
     {0, 0, 0},
     false,
     {5, 2, 1},
     {640, 360, 4}},
    {"orthographic top-right corner",
     {0, 0, 0},
     {0, 0, 0},
     true,
     {5 * 16.0f / 9.0f, 5, 3},
     {1280, 720, 3}},
    {"orthographic size does not shrink with depth",
     {0, 0, 0},
     {0, 0, 0},
     true,
     {0, 2.5f, 100},
     {640, 540, 100}},
};

TEST(CameraTest, WorldPointsLandWhereTheViewPutsThem) {
  for (const ProjectionCase& c : kProjections) {
    World world;
    Camera* camera = MakeCamera(world, c.camera_position, c.camera_euler);
    camera->SetOrthographic(c.orthographic);
    ExpectNear(camera->WorldToScreenPoint(c.world_point), c.screen_point, 0.05f, c.what);
    // The way back works only because the screen point carries its depth; x and y alone would name
    // a whole ray.
    ExpectNear(camera->ScreenToWorldPoint(c.screen_point), c.world_point, 1e-3f, c.what);
  }
}

TEST(CameraTest, PointsBehindOrBesideTheCameraHaveNoPositiveDepth) {
  World world;
  Camera* camera = MakeCamera(world, {0, 0, 0}, {0, 0, 0});
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
  EXPECT_LE(camera->WorldToScreenPoint({3, 0, 0}).z, 0.0f);
  // At depth zero the perspective division has no divisor, yet x and y must still be finite
  // numbers for callers to use.
  Vec3 beside = camera->WorldToScreenPoint({3, 1, 0});
  EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
  // Turned half round, the camera has the same point in front of it, so the sign follows the view
  // direction and not the world's z.
  camera->transform().SetEulerAngles({0, 180, 0});
  EXPECT_GT(camera->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST(CameraTest, TheScreenSizeComesFromInput) {
  World world;
  world.AddSystem<Input>(800, 600);
  Camera* camera = MakeCamera(world, {0, 0, 0}, {0, 0, 0});
  EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 4}), {400, 300, 4}, 1e-3f, "centre");
  // The camera now fills the right half of the 800 pixel screen: 400 wide, starting at 400, so its
  // centre is at 600. Viewport coordinates are relative to the camera's own rectangle, which is
  // why its centre stays 0.5.
  camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  EXPECT_EQ(camera->pixelWidth(), 400);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 4}), {600, 300, 4}, 1e-3f, "right half");
  ExpectNear(camera->WorldToViewportPoint({0, 0, 4}), {0.5f, 0.5f, 4}, 1e-5f, "viewport");
}

TEST(CameraTest, RayThroughAProjectedPointPassesThroughIt) {
  const Vec3 points[] = {{0, 0, 10}, {3, -2, 25}, {-40, 8, 90}, {0.5f, 0.5f, 1.0f}};
  for (bool orthographic : {false, true}) {
    World world;
    Camera* camera = MakeCamera(world, {1, 12, -30}, {20, 15, 0});
    camera->SetOrthographic(orthographic);
    camera->SetOrthographicSize(40);
    // The points are given in camera space, so a positive z puts each in front however the camera
    // is turned; TransformPoint takes them into the world.
    for (Vec3 p : points) {
      Vec3 world_point = camera->transform().TransformPoint(p);
      Vec3 screen = camera->WorldToScreenPoint(world_point);
      Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
      // The dot product is the distance along the ray only if the direction has length 1, which is
      // checked below. GetPoint(along) is then the ray's nearest point to the target, and it has
      // to coincide with it.
      float along = Vec3::Dot(world_point - ray.origin, ray.direction);
      EXPECT_GT(along, 0.0f);
      EXPECT_LT(Vec3::Distance(ray.GetPoint(along), world_point), 1e-3f)
          << (orthographic ? "orthographic " : "perspective ") << p.x << "," << p.y << "," << p.z;
      EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
    }
  }
}

TEST(CameraTest, ScreenRayFindsTheColliderUnderTheFinger) {
  World world;
  Camera* camera = MakeCamera(world, {0, 5, -20}, {0, 0, 0});
  GameObject* target = world.CreateObject("Target");
  target->transform().SetPosition({6, 5, 10});
  target->AddComponent<BoxCollider>(Vec3::zero(), Vec3{2, 2, 2});
  // The target is 30 ahead and 6 to the right, so its pixel is off centre and a ray that merely
  // followed the camera's axis would miss it.
  Vec3 screen = camera->WorldToScreenPoint(target->transform().position());
  Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
  auto hit = PhysicsWorld::Of(world).Raycast(ray.origin, ray.direction);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), target);
  // A pixel close to the bottom left corner must hit nothing, which shows that the ray depends on
  // the pixel.
  EXPECT_FALSE(PhysicsWorld::Of(world).Raycast(camera->ScreenPointToRay({10, 10}).origin,
                                               camera->ScreenPointToRay({10, 10}).direction));
}

TEST(CameraTest, MatricesAgreeWithTheScreenMapping) {
  World world;
  Camera* camera = MakeCamera(world, {3, 4, -5}, {10, 30, 0});
  camera->SetNearClipPlane(0.5f);
  camera->SetFarClipPlane(500.0f);
  for (bool orthographic : {false, true}) {
    camera->SetOrthographic(orthographic);
    // The order matters: a point is taken from world to camera space first and then projected, so
    // the view matrix stands on the right.
    Matrix4 view_projection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    for (Vec3 local : {Vec3{0, 0, 10}, Vec3{2, -1, 40}, Vec3{-3, 2, 0.5f}, Vec3{0, 0, 500}}) {
      Vec3 p = camera->transform().TransformPoint(local);
      Vec3 ndc = view_projection.MultiplyPoint(p);
      Vec3 viewport = camera->WorldToViewportPoint(p);
      // The matrices give -1 to 1 across the view and the viewport 0 to 1, hence (n + 1) / 2. Only
      // x and y compare this way, because viewport z is a plain distance while the matrix depth is
      // scaled between the clip planes.
      EXPECT_NEAR((ndc.x + 1) * 0.5f, viewport.x, 1e-4f);
      EXPECT_NEAR((ndc.y + 1) * 0.5f, viewport.y, 1e-4f);
      EXPECT_NEAR(viewport.z, local.z, 1e-3f);
    }
    // Depth runs from -1 at the near plane to 1 at the far plane.
    Vec3 at_near = camera->transform().TransformPoint({0, 0, 0.5f});
    Vec3 at_far = camera->transform().TransformPoint({0, 0, 500});
    EXPECT_NEAR(view_projection.MultiplyPoint(at_near).z, -1.0f, 1e-3f);
    EXPECT_NEAR(view_projection.MultiplyPoint(at_far).z, 1.0f, 1e-3f);
  }
  // Multiplying the two view matrices must give the identity, so the point comes back unchanged.
  Matrix4 round_trip = camera->cameraToWorldMatrix() * camera->worldToCameraMatrix();
  ExpectNear(round_trip.MultiplyPoint({7, 8, 9}), {7, 8, 9}, 1e-4f, "inverse");
}

TEST(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
  World world;
  EXPECT_EQ(Camera::Main(world), nullptr);
  // Created first but untagged, so it must never be chosen as the main camera.
  Camera* other = MakeCamera(world, {}, {}, "Untagged");
  Camera* first = MakeCamera(world, {}, {});
  Camera* second = MakeCamera(world, {}, {});
  EXPECT_EQ(Camera::Main(world), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), second);
  // An inactive object rules its camera out just as a disabled component does.
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::Main(world), first);

  other->SetDepth(5);
  first->SetDepth(-1);
  // The second camera is still inactive and is left out. The other two come in rising depth, -1
  // before 5, although the one with depth 5 was created first.
  std::vector<Camera*> all = Camera::AllCameras(world);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(all[1], other);
}

TEST(CameraTest, SettingsStayUsable) {
  World world;
  Camera* camera = MakeCamera(world, {}, {});
  camera->SetFieldOfView(0.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 1.0f);
  // NaN leaves the former value alone, here the 1 to which the zero before it was raised.
  camera->SetFieldOfView(std::nanf(""));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 1.0f);
  camera->SetNearClipPlane(-3.0f);
  EXPECT_GT(camera->nearClipPlane(), 0.0f);
  // The far plane has to stay beyond the near one, or the depth range would be empty or reversed.
  camera->SetFarClipPlane(0.0f);
  EXPECT_GT(camera->farClipPlane(), camera->nearClipPlane());
  camera->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  // A set aspect overrides the screen's until it is reset; then it is worked out from 1280 x 720
  // again.
  camera->ResetAspect();
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
}

}  // namespace
}  // namespace bs
