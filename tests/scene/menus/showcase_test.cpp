#include <gtest/gtest.h>

#include <string>

#include "content/maps/battle_maps.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/data/pref_keys.h"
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

// The land of the chosen map that touches a ball round a point, by name; "" when none.
std::string LandNear(World& world, Vec3 center, float radius) {
  const LayerMask land = world.layers().GetMask({"Mountain"});
  std::string found;
  for (Collider* collider : PhysicsWorld::Of(world).OverlapSphere(center, radius, land)) {
    found += collider->gameObject().name() + " ";
  }
  // A point over land meets it on the way down, however big the land is.
  if (auto hit =
          PhysicsWorld::Of(world).Raycast(center + Vec3{0, 500, 0}, {0, -1, 0}, 1000, land)) {
    found += hit->collider->gameObject().name() + " below";
  }
  return found;
}

TEST(ShipShowcase, EveryShipModelAndTheCameraStandOnOpenWaterOfEveryMap) {
  const int maps = static_cast<int>(content::BattleMaps().size());
  ASSERT_GT(maps, 0);
  for (int map = 0; map < maps; ++map) {
    MenuScene scene({.before_load = [map](World& w) {
      Preferences::Of(w).SetInt(pref_keys::kCurrentMap.name, map);
    }});
    MainMenu& menu = scene.menu();
    ASSERT_FALSE(menu.ShipModels.empty());
    for (const Ref<GameObject>& model : menu.ShipModels) {
      const std::vector<MeshRenderer*> parts = model->GetComponentsInChildren<MeshRenderer>(true);
      ASSERT_FALSE(parts.empty()) << model->name();
      Bounds hull = parts.front()->bounds();
      for (const MeshRenderer* part : parts) hull.Encapsulate(part->bounds());
      EXPECT_GT(hull.extents.magnitude(), 5.0f) << model->name() << " has its art";
      EXPECT_EQ(LandNear(scene.world, hull.center, hull.extents.magnitude()), "")
          << model->name() << " on map " << map;
    }
    Camera* camera = Camera::Main(scene.world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(LandNear(scene.world, camera->transform().position(), 3.0f), "")
        << "the camera on map " << map;
  }
}

}  // namespace
}  // namespace bs::menutest
