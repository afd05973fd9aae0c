// A broadside's hit markers promise where its balls come down, however the player trains and
// raises the guns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <vector>

#include "game/weapons/ball_short_range.h"
#include "game/weapons/ball_short_range_path.h"
#include "tests/scene/control/control_scene.h"

namespace bs::controltest {
namespace {

// Each drag is added to a finger already at 641, 360. "trained forward" therefore lifts at 581,
// 360, while "as chosen" reports the same point twice and leaves the aim alone.
struct AimCase {
  const char* what;
  Vec2 drag;  // screen pixels, after a one-pixel start
};

void PrintTo(const AimCase& c, std::ostream* out) {
  *out << c.what;
}

// The last place each visible ball was seen before it went back to its pool.
std::vector<Vec3> FlyAll(ControlScene& scene) {
  // Positions are keyed by the ball's root object, though the place recorded is that of the
  // visible child, which is what goes dark when the ball comes down.
  std::map<GameObject*, Vec3> last;
  std::vector<Vec3> landed;
  for (int frame = 0; frame < 300; ++frame) {
    std::map<GameObject*, Vec3> now;
    for (BallShortRange* ball : scene.world.FindObjectsOfType<BallShortRange>()) {
      GameObject* shown = ball->CnnBll.get();
      if (shown != nullptr && shown->activeInHierarchy()) {
        now[&ball->gameObject()] = shown->transform().position();
      }
    }
    // A ball seen last frame and missing now has come down, so its last position is kept. One
    // still showing after all 300 frames is not reported, which the caller's count would catch.
    for (const auto& [ball, at] : last) {
      if (now.count(ball) == 0) landed.push_back(at);
    }
    last = now;
    scene.world.Step(kFrame);
  }
  return landed;
}

// Height is left out because a ball is last seen slightly above the water its marker lies on.
float FlatDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

class BroadsideMarkers : public testing::TestWithParam<AimCase> {};

TEST_P(BroadsideMarkers, EveryBallComesDownOnAHitMarker) {
  ControlScene scene;
  // The scene starts at full throttle. The markers are read once, before the shots, so the ship
  // must not carry them away.
  scene.screen->speedHolder->SetValue(0.0f);
  UiTestDriver driver(scene.world);
  ASSERT_TRUE(driver.Click("ShortRangeRightBtn")) << driver.lastError();
  scene.world.StepSeconds(1.0f);
  scene.Drag(0, {640, 360}, {{1, 0}, GetParam().drag});
  scene.world.StepSeconds(0.5f);

  Gun& right = scene.Group(Gun::GunType::RightGuns);
  auto* path = right.GetComponent<BallShortRangePath>();
  ASSERT_NE(path, nullptr);
  std::vector<Vec3> markers;
  for (const auto& marker : path->hitIndicators) markers.push_back(marker->transform().position());
  // A press may fire a single gun, so one press per gun is enough to empty the whole side.
  for (std::size_t i = 0; i < right.Guns.size(); ++i) right.ShootShortRange();

  const std::vector<Vec3> landed = FlyAll(scene);
  ASSERT_EQ(landed.size(), markers.size());
  for (Vec3 ball : landed) {
    // Balls land in no set order, so each is compared with whichever marker lies nearest.
    float nearest = std::numeric_limits<float>::max();
    for (Vec3 marker : markers) nearest = std::min(nearest, FlatDistance(ball, marker));
    // A frame of flight short of the water at most.
    EXPECT_LT(nearest, 1.0f) << "ball came down at " << ball.x << ", " << ball.z;
  }
}

INSTANTIATE_TEST_SUITE_P(Aims, BroadsideMarkers,
                         testing::Values(AimCase{"as chosen", {0, 0}},
                                         AimCase{"trained forward", {-60, 0}},
                                         AimCase{"trained aft", {60, 0}},
                                         AimCase{"raised", {0, -30}},
                                         AimCase{"raised and trained forward", {-60, -30}}));

}  // namespace
}  // namespace bs::controltest
