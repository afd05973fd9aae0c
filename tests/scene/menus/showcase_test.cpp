#include <gtest/gtest.h>

#include "game/menus/main_menu_ship.h"
#include "tests/scene/menus/menu_scene.h"

namespace bs::menutest {
namespace {

TEST(ShipShowcase, ADragOnTheSeaTurnsTheViewWithinItsLimitsAndOneOverAButtonDoesNot) {
  MenuScene scene;
  MainMenuShip* ship = scene.world.Find("Etruscan")->GetComponent<MainMenuShip>();
  Transform& pivot = ship->CameraPivot->transform();
  // Four steps of 24 px on a 720 px screen: the first starts the drag, the other three turn the
  // view by 24 / 720 * 100 each, times the sensitivity twice.
  scene.driver.DragFromTo({640, 300}, {736, 300}, 4);
  EXPECT_NEAR(ship->rotationY, 10.0f, 1e-3f);
  EXPECT_NEAR(pivot.localEulerAngles().y, 10.0f, 1e-3f);
  scene.driver.DragFromTo({640, 650}, {640, 50}, 4);
  EXPECT_NEAR(ship->rotationX, ship->MaxPosRotX, 1e-3f) << "pitch stops at its limit";

  const float yaw = ship->rotationY;
  const Vec2 button = *scene.driver.CenterOf("ClickBattle");
  scene.driver.DragFromTo(button, button + Vec2{-200, 0}, 4);
  EXPECT_FLOAT_EQ(ship->rotationY, yaw) << "the finger started on a menu button";
}

}  // namespace
}  // namespace bs::menutest
