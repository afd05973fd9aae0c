/*
 * Checks how choosing a gun group moves the camera, the crosshair and the shoot button together. A
 * press goes from the battle screen to HUDController, which makes the group active, hangs the
 * camera under that group's place and renames the shoot button to match. The camera then glides to
 * the place, so its local position is the way still to go and ends at exactly zero. Sinking breaks
 * this link by detaching the camera, and presses are ignored while the connection is unusable or
 * the ship is hidden.
 */
#include <gtest/gtest.h>

#include "game/control/battle_buttons.h"
#include "tests/scene/control/control_scene.h"

namespace bs::controltest {
namespace {

TEST(GunSelection, EverySpawnStartsOnTheDeckGunWithTheCameraInItsPlace) {
  ControlScene scene;
  Gun& deck = scene.Group(Gun::GunType::LongRangeGun);
  EXPECT_EQ(scene.Active(), &deck);
  // The camera hangs under the gun's place, so from here on it moves with the ship.
  EXPECT_EQ(scene.camera->transform().parent(), &deck.PlaceForCamera->transform());
  EXPECT_EQ(scene.cam->CameraPivot.get(), deck.GunCameraPivot.get());
  EXPECT_EQ(scene.cam->MaxRotY, deck.MaxRotY);
  // The shoot button's name tells which kind of gun a press will fire, so it must agree with the
  // active group.
  EXPECT_NE(scene.world.Find("ButtonLongRange"), nullptr);
  EXPECT_NE(scene.camera->transform().Find("Croshair"), nullptr);
}

TEST(GunSelection, ThePlayersShipTakesItsPlaceOnTheBattleScreen) {
  ControlScene scene;
  EXPECT_EQ(scene.screen->cam.get(), scene.cam);
  EXPECT_EQ(scene.hud->ShootButton.get(), scene.screen->ShootBtn.get());
  // The screen is built before the ship exists, so these links can only be made once the ship has
  // its camera and HUD components.
  for (const Ref<GameObject>& button :
       {scene.screen->ShootBtn, scene.screen->LongRangBtn, scene.screen->ShortRangeLeftBtn,
        scene.screen->ShortRangeRightBtn}) {
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetComponent<BattleButtons>()->hudController.get(), scene.hud)
        << button->name();
  }
}

TEST(GunSelection, BroadsideButtonAimsThatSideAndRenamesTheShootButton) {
  ControlScene scene;
  UiTestDriver driver(scene.world);
  // The pointer is kept because the name changes below. The same object must carry each new name.
  GameObject* shoot = scene.world.Find("ButtonLongRange");
  ASSERT_NE(shoot, nullptr);
  ASSERT_TRUE(driver.Click("ShortRangeLeftBtn")) << driver.lastError();
  Gun& left = scene.Group(Gun::GunType::LeftGuns);
  EXPECT_EQ(scene.Active(), &left);
  EXPECT_EQ(shoot->name(), "ButtonShortRange");
  EXPECT_EQ(scene.camera->transform().parent(), &left.PlaceForCamera->transform());
  EXPECT_EQ(scene.cam->CameraPivot.get(), left.GunCameraPivot.get());
  // The turning limits come from the chosen group as well, so the camera must not keep those of
  // the deck gun.
  EXPECT_EQ(scene.cam->MaxNegRotX, left.MaxNegRotX);
  // The crosshair belongs to the deck gun only.
  EXPECT_FALSE(scene.camera->transform().Find("Croshair")->gameObject().activeSelf());

  ASSERT_TRUE(driver.Click("ShortRangeRightBtn")) << driver.lastError();
  EXPECT_EQ(scene.Active(), &scene.Group(Gun::GunType::RightGuns));
  // Going from one broadside to the other leaves the name as it is, since both sides fire with the
  // same operation.
  EXPECT_EQ(shoot->name(), "ButtonShortRange");

  ASSERT_TRUE(driver.Click("LongRangBtn")) << driver.lastError();
  EXPECT_EQ(scene.Active(), &scene.Group(Gun::GunType::LongRangeGun));
  EXPECT_EQ(shoot->name(), "ButtonLongRange");
  EXPECT_TRUE(scene.camera->transform().Find("Croshair")->gameObject().activeSelf());
}

TEST(GunSelection, CameraGlidesIntoTheNewPlaceInTheGlideTime) {
  ControlScene scene;
  // Lets the glide that follows the spawn finish, so that only the new one is measured.
  scene.world.StepSeconds(1.0f);
  const Vec3 start = scene.camera->transform().position();
  scene.hud->ShortRangeRightBtn();
  const Vec3 p0 = scene.camera->transform().localPosition();
  ASSERT_GT(p0.magnitude(), 1.0f);
  scene.world.StepSeconds(0.25f);
  // Half the glide time: about half the way.
  EXPECT_NEAR(scene.camera->transform().localPosition().magnitude(), p0.magnitude() * 0.5f,
              p0.magnitude() * 0.05f);
  // 0.55 s in all, just past the end of the glide. The values must be exact, or the camera would
  // sit slightly off its place for as long as the gun is chosen.
  scene.world.StepSeconds(0.3f);
  EXPECT_EQ(scene.camera->transform().localPosition(), Vec3::zero());
  EXPECT_EQ(scene.camera->transform().localRotation(), Quat::Identity());
  EXPECT_NE(scene.camera->transform().position(), start);
}

TEST(GunSelection, SwitchingTwiceQuicklyRestartsTheGlideFromWhereTheCameraIs) {
  ControlScene scene;
  scene.world.StepSeconds(1.0f);
  scene.hud->ShortRangeLeftBtn();
  // Less than half a glide, so the camera is still between two places when the next choice comes.
  scene.world.StepSeconds(0.2f);
  const Vec3 midway = scene.camera->transform().position();
  Gun& right = scene.Group(Gun::GunType::RightGuns);
  // Measured before the switch, as the length of the second glide. The jump allowed below is a
  // twentieth of it.
  const float way = Vec3::Distance(midway, right.PlaceForCamera->transform().position());
  scene.hud->ShortRangeRightBtn();
  // Attached to the new place without a jump (the glide's first frame is taken at once), then
  // half a glide later halfway from there.
  EXPECT_LT(Vec3::Distance(scene.camera->transform().position(), midway), way * 0.05f);
  // Halfway is now counted from here. Had the first glide kept running, or the second kept its
  // clock, the camera would be elsewhere after 0.25 s.
  const Vec3 p0 = scene.camera->transform().localPosition();
  scene.world.StepSeconds(0.25f);
  EXPECT_NEAR(scene.camera->transform().localPosition().magnitude(), p0.magnitude() * 0.5f,
              p0.magnitude() * 0.05f);
  scene.world.StepSeconds(0.3f);
  EXPECT_EQ(scene.camera->transform().localPosition(), Vec3::zero());
}

TEST(GunSelection, DeathCameraLeavesTheCameraAtTheDeckGunsPlaceDetached) {
  ControlScene scene;
  scene.hud->ShortRangeLeftBtn();
  // The glide to the left side is still running here. DeathCamera has to end it, or it would go on
  // moving the camera after it is detached.
  scene.world.StepSeconds(0.1f);
  scene.hud->DeathCamera();
  Gun& deck = scene.Group(Gun::GunType::LongRangeGun);
  EXPECT_EQ(scene.Active(), &deck);
  EXPECT_EQ(scene.camera->transform().parent(), nullptr);
  EXPECT_LT(Vec3::Distance(scene.camera->transform().position(),
                           deck.PlaceForCamera->transform().position()),
            1e-4f);
  // The ship sails on without the camera.
  scene.world.StepSeconds(2.0f);
  EXPECT_GT(Vec3::Distance(scene.camera->transform().position(),
                           deck.PlaceForCamera->transform().position()),
            1.0f);
  // The deck gun is already the active group, yet choosing it must still attach the camera again.
  // Skipping the work for an unchanged choice would leave the camera behind.
  scene.hud->LongRangBtn();
  EXPECT_EQ(scene.camera->transform().parent(), &deck.PlaceForCamera->transform());
}

TEST(GunSelection, SinkingTheShipCallsTheDeathCamera) {
  ControlScene scene;
  scene.hud->ShortRangeLeftBtn();
  // Damage equal to all the health left sinks the ship at once, with a broadside chosen, so the
  // return to the deck gun is a real change.
  scene.ship->ApplyDamage(scene.ship->CurentHealth(), 0);
  scene.world.Step(kFrame);
  EXPECT_EQ(scene.camera->transform().parent(), nullptr);
  EXPECT_EQ(scene.Active(), &scene.Group(Gun::GunType::LongRangeGun));
}

TEST(GunSelection, PressesAreIgnoredWhileTheConnectionIsNotUsable) {
  ControlScene scene;
  UiTestDriver driver(scene.world);
  GameData::Of(scene.world).IS_CONNECTION_OK = false;
  ASSERT_TRUE(driver.Click("ShortRangeLeftBtn"));
  EXPECT_EQ(scene.Active(), &scene.Group(Gun::GunType::LongRangeGun));
  EXPECT_NE(scene.world.Find("ButtonLongRange"), nullptr);

  // The same button works once the connection is back, which shows that the earlier press was
  // dropped and not that the button was dead.
  GameData::Of(scene.world).IS_CONNECTION_OK = true;
  ASSERT_TRUE(driver.Click("ShortRangeLeftBtn"));
  EXPECT_EQ(scene.Active(), &scene.Group(Gun::GunType::LeftGuns));
}

TEST(GunSelection, PressesAreIgnoredWhileTheShipIsHidden) {
  ControlScene scene;
  scene.ship->gameObject().SetActive(false);
  // Called directly on the HUD, so the refusal is seen to come from there and not from the screen.
  scene.hud->ButtonPressed("ShortRangeRightBtn");
  EXPECT_EQ(scene.Active(), &scene.Group(Gun::GunType::LongRangeGun));
  // A name that matches no operation must pass without effect, and the HUD must still answer the
  // next valid one.
  scene.hud->ButtonPressed("no such button");
  scene.ship->gameObject().SetActive(true);
  scene.hud->ButtonPressed("ShortRangeRightBtn");
  EXPECT_EQ(scene.Active(), &scene.Group(Gun::GunType::RightGuns));
}

}  // namespace
}  // namespace bs::controltest
