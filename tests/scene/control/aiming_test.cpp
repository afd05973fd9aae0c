#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/scene/control/control_scene.h"

namespace bs::controltest {
namespace {

constexpr Vec2 kMiddle{640, 360};
// A tenth of the screen's height: 10 degrees at sensitivity 1.
constexpr float kTenth = kScreenHeight / 10.0f;

Transform& Pivot(ControlScene& scene) {
  return scene.cam->CameraPivot->transform();
}

bool SameRotation(Quat a, Quat b) {
  return Quat::Angle(a, b) < 0.01f;
}

TEST(Aiming, DraggingRightAndUpTurnsTheDeckGunAndItsBarrelsSitFiftyDegreesBelowThePivot) {
  ControlScene scene;
  // The first move starts the drag; only later moves turn the pivot.
  scene.Drag(0, kMiddle, {{1, 0}, {kTenth, 0}, {0, kTenth / 2}});
  EXPECT_NEAR(scene.cam->rotationY, 10.0f, 1e-3f);
  EXPECT_NEAR(scene.cam->rotationX, -5.0f, 1e-3f);
  EXPECT_TRUE(SameRotation(Pivot(scene).localRotation(), Quat::Euler(-5, 10, 0)));
  for (const Ref<GameObject>& barrel : scene.Group(Gun::GunType::LongRangeGun).Guns) {
    EXPECT_TRUE(SameRotation(barrel->transform().localRotation(), Quat::Euler(0, 10, 0)));
    Transform* cannon = barrel->transform().Find("Cannon Holder/Cannon");
    ASSERT_NE(cannon, nullptr);
    EXPECT_TRUE(SameRotation(cannon->localRotation(), Quat::Euler(-55, 0, 0)));
  }
}

TEST(Aiming, BroadsideBarrelsTakeThePivotsPitchUnchanged) {
  ControlScene scene;
  UiTestDriver driver(scene.world);
  ASSERT_TRUE(driver.Click("ShortRangeLeftBtn"));
  scene.Drag(3, kMiddle, {{1, 0}, {0, -kTenth / 2}, {kTenth, 0}});
  EXPECT_NEAR(scene.cam->rotationX, 5.0f, 1e-3f);
  EXPECT_NEAR(scene.cam->rotationY, 10.0f, 1e-3f);
  for (const Ref<GameObject>& barrel : scene.Group(Gun::GunType::LeftGuns).Guns) {
    EXPECT_TRUE(SameRotation(barrel->transform().localRotation(), Quat::Euler(0, 10, 0)));
    EXPECT_TRUE(SameRotation(barrel->transform().Find("Cannon Holder/Cannon")->localRotation(),
                             Quat::Euler(5, 0, 0)));
  }
  // The deck gun stays as it was.
  for (const Ref<GameObject>& barrel : scene.Group(Gun::GunType::LongRangeGun).Guns) {
    EXPECT_TRUE(SameRotation(barrel->transform().localRotation(), Quat::Identity()));
  }
}

struct SensitivityCase {
  std::optional<float> stored;
  float degrees;  // for a tenth of the screen's height
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SensitivityCase& c, std::ostream* out) {
  *out << "sensitivity " << (c.stored ? std::to_string(*c.stored) : std::string("unset"));
}

class AimSensitivity : public ::testing::TestWithParam<SensitivityCase> {};

TEST_P(AimSensitivity, EntersTwiceIntoTheTurnOfADrag) {
  ControlScene scene("Etruscan", GetParam().stored);
  scene.Drag(0, kMiddle, {{1, 0}, {kTenth, 0}});
  EXPECT_NEAR(scene.cam->rotationY, GetParam().degrees, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Preference, AimSensitivity,
                         ::testing::Values(SensitivityCase{std::nullopt, 10.0f},
                                           SensitivityCase{1.0f, 10.0f},
                                           SensitivityCase{2.0f, 40.0f},
                                           SensitivityCase{0.5f, 2.5f}));

TEST(Aiming, YawAndPitchStayWithinTheGroupsLimitsHoweverFarTheFingerGoes) {
  ControlScene scene;
  const Gun& deck = scene.Group(Gun::GunType::LongRangeGun);
  scene.Drag(0, kMiddle, {{1, 0}, {5000, 0}, {0, -5000}});
  EXPECT_EQ(scene.cam->rotationY, deck.MaxRotY);
  EXPECT_EQ(scene.cam->rotationX, deck.MaxPosRotX);
  scene.Drag(0, kMiddle, {{1, 0}, {-9000, 0}, {0, 9000}});
  EXPECT_EQ(scene.cam->rotationY, -deck.MaxRotY);
  // The raise limit is its size: the pivot goes no higher than that.
  EXPECT_EQ(scene.cam->rotationX, -std::fabs(deck.MaxNegRotX));
}

TEST(Aiming, APivotAngleAbove300ReadsNegativeAnd300Stays) {
  struct Case {
    float start_yaw;
    float expected;
  };
  for (const Case& c : {Case{301.0f, -59.0f}, Case{300.0f, 60.0f}, Case{10.0f, 10.0f}}) {
    ControlScene scene;
    Pivot(scene).SetLocalEulerAngles({0, c.start_yaw, 0});
    // A drag that does not move the finger after its first move.
    scene.Drag(0, kMiddle, {{1, 0}, {0, 0}}, false);
    // 300 read as is lies beyond the 60 degree limit and is clamped there.
    EXPECT_NEAR(scene.cam->rotationY, c.expected, 1e-3f) << c.start_yaw;
  }
}

TEST(Aiming, TheFirstMovingFingerAimsUntilItLiftsThenTheNextMovingFingerTakesOver) {
  ControlScene scene;
  scene.Touch(1, TouchPhase::kBegan, {200, 200});
  scene.Touch(2, TouchPhase::kBegan, kMiddle);
  scene.Touch(2, TouchPhase::kMoved, kMiddle + Vec2{1, 0});
  scene.Touch(2, TouchPhase::kMoved, kMiddle + Vec2{1 + kTenth, 0});
  EXPECT_EQ(scene.cam->movingTouchId, 2);
  EXPECT_NEAR(scene.cam->rotationY, 10.0f, 1e-3f);
  // The other finger's moves do nothing while finger 2 aims.
  scene.Touch(1, TouchPhase::kMoved, {200 + 3 * kTenth, 200});
  EXPECT_NEAR(scene.cam->rotationY, 10.0f, 1e-3f);
  scene.Touch(2, TouchPhase::kEnded, kMiddle + Vec2{1 + kTenth, 0});
  EXPECT_FALSE(scene.cam->buttonDown);
  // Finger 1 moves again: it aims now, from where the pivot was left.
  scene.Touch(1, TouchPhase::kMoved, {200 + 3 * kTenth, 201});
  scene.Touch(1, TouchPhase::kMoved, {200 + 5 * kTenth, 201});
  EXPECT_EQ(scene.cam->movingTouchId, 1);
  EXPECT_NEAR(scene.cam->rotationY, 30.0f, 1e-3f);
}

TEST(Aiming, ACancelledAimingFingerEndsTheDrag) {
  ControlScene scene;
  scene.Drag(4, kMiddle, {{1, 0}, {kTenth, 0}}, false);
  ASSERT_TRUE(scene.cam->buttonDown);
  scene.Touch(4, TouchPhase::kCanceled, kMiddle);
  EXPECT_FALSE(scene.cam->buttonDown);
  scene.world.StepFrames(2);
  EXPECT_NEAR(scene.cam->rotationY, 10.0f, 1e-3f);
}

// The finger stays down on the screen while the ship answers a turn button for a few seconds.
float HoldWhileTurning(ControlScene& scene) {
  scene.Drag(0, kMiddle, {{1, 0}, {kTenth, 0}}, false);
  const float bearing = Pivot(scene).eulerAngles().y;
  scene.cam->newgoright();
  scene.world.StepSeconds(4.0f);
  EXPECT_GT(scene.ship->transform().eulerAngles().y, 10.0f);
  EXPECT_TRUE(scene.cam->buttonDown);
  return bearing;
}

TEST(Aiming, TheDeckGunKeepsItsBearingWhileTheShipTurnsUnderADrag) {
  ControlScene scene;
  const float bearing = HoldWhileTurning(scene);
  EXPECT_NEAR(bearing, 10.0f, 1e-2f);
  EXPECT_NEAR(Mathf::DeltaAngle(Pivot(scene).eulerAngles().y, bearing), 0.0f, 1e-2f);
  // The barrels follow the pivot's local yaw, which now makes up for the ship's turn.
  const float local = Pivot(scene).localEulerAngles().y;
  EXPECT_NEAR(Mathf::DeltaAngle(local, bearing - scene.ship->transform().eulerAngles().y), 0.0f,
              1e-2f);
  for (const Ref<GameObject>& barrel : scene.Group(Gun::GunType::LongRangeGun).Guns) {
    EXPECT_NEAR(Mathf::DeltaAngle(barrel->transform().localEulerAngles().y, local), 0.0f, 1e-2f);
  }
}

TEST(Aiming, ABroadsideViewTurnsWithTheShip) {
  ControlScene scene;
  scene.hud->ShortRangeRightBtn();
  const float yaw0 = scene.ship->transform().eulerAngles().y;
  const float bearing = HoldWhileTurning(scene);
  const float turned = Mathf::DeltaAngle(yaw0, scene.ship->transform().eulerAngles().y);
  EXPECT_NEAR(Mathf::DeltaAngle(bearing, Pivot(scene).eulerAngles().y), turned, 1e-2f);
}

TEST(Aiming, ATapOnTheWaterChangesNeitherHeadingNorAim) {
  ControlScene scene;
  const Quat aim = Pivot(scene).localRotation();
  UiTestDriver driver(scene.world);
  driver.TapAt({700, 500});
  scene.world.StepSeconds(1.5f);
  EXPECT_FALSE(scene.cam->buttonDown);
  // Still straight ahead on the first course.
  EXPECT_EQ(scene.ship->transform().rotation(), Quat::Identity());
  EXPECT_NEAR(scene.ship->shipDirection.x, 0.0f, 1e-4f);
  EXPECT_EQ(Pivot(scene).localRotation(), aim);
}

TEST(Aiming, WithoutACameraPivotADragDoesNothing) {
  ControlScene scene;
  scene.cam->CameraPivot = nullptr;
  scene.Drag(0, kMiddle, {{1, 0}, {kTenth, 0}});
  EXPECT_EQ(scene.cam->rotationY, 0.0f);
}

}  // namespace
}  // namespace bs::controltest
