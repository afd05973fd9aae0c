/*
 * Checks what the battle screen's shoot and turn buttons do to the player's ship, and that the
 * cursor marker follows the mouse. Shots are judged by the barrels of a gun group that are no
 * longer ready and, for the deck gun, by the balls in the world. Turns are judged by the point
 * held in MyCamera, which reaches the ship later than it reaches the heading marker. Each test
 * builds its own ControlScene, so no spent barrel or sent heading carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/control/change_cursor.h"
#include "game/weapons/ball_long_range.h"
#include "tests/scene/control/control_scene.h"

namespace bs::controltest {
namespace {

// A barrel that is not ready counts as fired, so this must be read before the barrel has had time
// to reload.
int FiredBarrels(const Gun& gun) {
  int fired = 0;
  for (const Gun::GunShootTime& barrel : gun.gunShootTimes) fired += barrel.IsReady ? 0 : 1;
  return fired;
}

int BallsInFlight(World& world) {
  return static_cast<int>(world.FindObjectsOfType<BallLongRange>().size());
}

TEST(Firing, TheShootButtonFiresTheDeckGunAtTheWaterUnderTheCrosshair) {
  ControlScene scene;
  UiTestDriver driver(scene.world);
  // Counted before the click so that only the increase matters, whatever balls the scene already
  // holds.
  const int before = BallsInFlight(scene.world);
  ASSERT_TRUE(driver.Click("ButtonLongRange")) << driver.lastError();
  EXPECT_EQ(FiredBarrels(scene.Group(Gun::GunType::LongRangeGun)), 1);
  EXPECT_EQ(BallsInFlight(scene.world), before + 1);
}

TEST(Firing, NoDeckGunShotWhenTheCrosshairLooksAboveTheHorizon) {
  ControlScene scene;
  scene.world.StepSeconds(1.0f);
  // 30 up for 20 ahead lifts the line of sight about 56 degrees above the camera's axis, so it
  // never meets the water. The usual mark sits 2 below the axis.
  scene.camera->transform().Find("Croshair")->SetLocalPosition({0, 30, 20});
  scene.hud->ButtonLongRange();
  EXPECT_EQ(FiredBarrels(scene.Group(Gun::GunType::LongRangeGun)), 0);
}

struct BroadsideCase {
  const char* ship;
  int keep_guns;  // the group's guns after trimming; 0 keeps them all
  int fired;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BroadsideCase& c, std::ostream* out) {
  *out << c.ship << " with " << c.keep_guns << " guns kept";
}

class BroadsidePress : public ::testing::TestWithParam<BroadsideCase> {};

TEST_P(BroadsidePress, FiresOneGunOrTwoFromSixGunsOn) {
  ControlScene scene(GetParam().ship);
  Gun& right = scene.Group(Gun::GunType::RightGuns);
  if (GetParam().keep_guns > 0) {
    // The empress keeps just six guns here, the smallest group expected to fire two at a press.
    // RestartGuns follows the trim so that the group starts over with the shorter list before any
    // shot.
    right.Guns.resize(static_cast<std::size_t>(GetParam().keep_guns));
    right.RestartGuns();
  }
  UiTestDriver driver(scene.world);
  ASSERT_TRUE(driver.Click("ShortRangeRightBtn"));
  // Choosing a broadside renames the shoot button, so it has to be looked up under the new name.
  ASSERT_NE(scene.world.Find("ButtonShortRange"), nullptr);
  ASSERT_TRUE(driver.Click("ButtonShortRange")) << driver.lastError();
  EXPECT_EQ(FiredBarrels(right), GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(GunCounts, BroadsidePress,
                         ::testing::Values(BroadsideCase{"Etruscan", 0, 1},
                                           BroadsideCase{"nina", 0, 1},
                                           BroadsideCase{"empress", 6, 2},
                                           BroadsideCase{"empress", 0, 2}));

TEST(Firing, ShotsAreIgnoredWhileTheConnectionIsNotUsable) {
  ControlScene scene;
  UiTestDriver driver(scene.world);
  GameData::Of(scene.world).IS_CONNECTION_OK = false;
  // The click itself must still land. It is the game, not the button, that drops the shot.
  ASSERT_TRUE(driver.Click("ButtonLongRange"));
  EXPECT_EQ(FiredBarrels(scene.Group(Gun::GunType::LongRangeGun)), 0);
}

// Angles run clockwise from world +z. For a ship heading 0, 60 degrees gives an offset of about
// (34.6, 0, 20), and -60 mirrors it to (-34.6, 0, 20).
Vec3 Off(const Transform& ship, float degrees) {
  const float r = (ship.eulerAngles().y + degrees) * Mathf::kDeg2Rad;
  return ship.position() + Vec3{std::sin(r), 0, std::cos(r)} * 40.0f;
}

TEST(Turning, TurnButtonsSendAPointFortyUnitsOutSixtyDegreesOffTheBow) {
  ControlScene scene;
  UiTestDriver driver(scene.world);
  scene.world.StepSeconds(0.5f);
  ASSERT_TRUE(driver.Click("gotoright")) << driver.lastError();
  const Vec3 right = scene.cam->CurrentDirection;
  // The expected point is worked out from the ship's pose after the click, so the tolerance leaves
  // room for sailing since the press.
  EXPECT_LT(Vec3::Distance(right, Off(scene.ship->transform(), 60)), 0.2f);
  // The heading marker shows it at once; the ship takes it a second after sending.
  EXPECT_LT(Vec3::Distance(scene.ship->DirectionFlag->transform().position(), right), 1e-4f);
  scene.world.StepSeconds(1.1f);
  EXPECT_EQ(scene.ship->shipDirection, right);
  scene.world.StepSeconds(3.0f);
  // The ship was spawned with heading 0, so this angle comes from the turn alone.
  EXPECT_GT(scene.ship->transform().eulerAngles().y, 5.0f);

  ASSERT_TRUE(driver.Click("gotoLeft"));
  // The left turn is measured from the heading the ship has now, not from the one it started with.
  EXPECT_LT(Vec3::Distance(scene.cam->CurrentDirection, Off(scene.ship->transform(), -60)), 0.2f);
}

TEST(Turning, ASecondPressBeforeTheTurnGivesNearlyTheSamePoint) {
  ControlScene scene;
  scene.cam->newgoright();
  const Vec3 first = scene.cam->CurrentDirection;
  scene.world.Step(kFrame);
  scene.cam->newgoright();
  // Each press starts from the ship's own heading, not from the last point. If presses added up,
  // the second point would lie another 60 degrees round, 40 units away.
  EXPECT_LT(Vec3::Distance(scene.cam->CurrentDirection, first), 0.5f);
}

TEST(Turning, OfflineButtonsMoveThePointAheadAlongTheWorldsXAxis) {
  ControlScene scene;
  // Heading east: the offset still runs along world x, not across the bow.
  scene.ship->transform().SetRotation(Quat::Euler(0, 90, 0));
  const Vec3 ahead = scene.ship->DirectionForward->transform().position();
  scene.cam->goright();
  // goright takes 15 off x and goLeft adds 15. Both start from the same point ahead, as no frame
  // passes between them, so the second press does not build on the first.
  EXPECT_EQ(scene.cam->CurrentDirection, (ahead + Vec3{-15, 0, 0}));
  scene.cam->goLeft();
  EXPECT_EQ(scene.cam->CurrentDirection, (ahead + Vec3{15, 0, 0}));
}

TEST(Cursor, TheFingerMarkerFollowsTheMouseAndShowsWhileTheButtonIsHeld) {
  ControlScene scene;
  Canvas* canvas = ui::CreateCanvas(scene.world, "Cursor Canvas");
  Image* finger = ui::CreateImage(scene.world, "Finger", &canvas->gameObject(), {}, {40, 40});
  // Hidden first, so that the later check proves the cursor component itself turned the image on.
  finger->SetEnabled(false);
  scene.world.CreateObject("Cursor")->AddComponent<ChangeCursor>()->Finger = finger;
  scene.input->InjectMousePosition({300, 200});
  scene.input->InjectMouseButton(0, true);
  scene.world.Step(kFrame);
  EXPECT_TRUE(finger->enabled());
  // The marker takes the mouse position unchanged as its anchored position, with no scaling by the
  // canvas.
  EXPECT_EQ(finger->rectTransform()->anchoredPosition(), (Vec2{300, 200}));
  scene.input->InjectMouseButton(0, false);
  scene.world.Step(kFrame);
  EXPECT_FALSE(finger->enabled());
}

}  // namespace
}  // namespace bs::controltest
