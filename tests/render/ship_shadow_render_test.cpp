// A ship's shadow on the water, as the game's own ship template lays it: the sea under the hull
// darkens along the ship's length, and the dark turns when the ship does.
#include <cmath>

#include "content/ships/ship_shadow_plane.h"
#include "engine/physics/plane_collider.h"
#include "game/effects/ship_shadow.h"
#include "tests/render/render_fixture.h"

namespace bs::testing {
namespace {

constexpr float kHullLength = 20.0f;
constexpr float kFrame = 1.0f / 60.0f;

class ShipShadowRenderTest : public RenderTest {};

// Open sea seen straight down from above, with a ship's root and its shadow alone (no hull in
// the way) when with_shadow.
struct ShadowScene {
  std::unique_ptr<World> world = RenderTest::NewWorld();
  Camera* camera = nullptr;
  GameObject* ship = nullptr;

  explicit ShadowScene(bool with_shadow) {
    camera = RenderTest::AddCamera(*world, {0, 40, 0}, {90, 0, 0});
    GameObject* sea = world->CreateObject("Sea");
    sea->SetTag("Water");
    sea->SetLayer(world->layers().NameToLayer("Water"));
    sea->AddComponent<PlaneCollider>();
    ship = world->CreateObject("Ship");
    if (with_shadow) AttachShipShadow(*world, *ship, kHullLength);
  }
  void Heading(float yaw) {
    ship->transform().SetEulerAngles({0, yaw, 0});
    world->StepSeconds(ShipShadow::kInterval + kFrame);
  }
};

float Brightness(Color c) {
  return c.r + c.g + c.b;
}

TEST_F(ShipShadowRenderTest, AShipsShadowDarkensTheWaterAlongItsHullAndTurnsWithIt) {
  // The same sea at the same moment without the shadow: the waves move on.
  ShadowScene bare(false);
  ShadowScene scene(true);
  for (const float heading : {0.0f, 45.0f, 90.0f, 200.0f}) {
    bare.Heading(heading);
    scene.Heading(heading);
    const Screenshot sea = Draw(*bare.world);
    const Screenshot shot = Draw(*scene.world);
    const Vec3 bow = Quat::Euler(0, heading, 0) * Vec3::forward();
    const Vec3 beam = Quat::Euler(0, heading, 0) * Vec3::right();
    // Under the hull and a third of its length fore and aft: in shadow.
    for (const float along : {0.0f, kHullLength / 3, -kHullLength / 3}) {
      const Vec3 p = scene.camera->WorldToScreenPoint(bow * along);
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      EXPECT_LT(Brightness(PixelAt(shot, x, y)), 0.7f * Brightness(PixelAt(sea, x, y)))
          << heading << " at " << along;
    }
    // Abeam, half a length out, and beyond bow and stern: the open sea as it is.
    for (const Vec3 away : {beam * (kHullLength / 2), beam * (-kHullLength / 2),
                            bow * (kHullLength * 0.75f), bow * (-kHullLength * 0.75f)}) {
      const Vec3 p = scene.camera->WorldToScreenPoint(away);
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      EXPECT_LT(Difference(PixelAt(shot, x, y), PixelAt(sea, x, y)), 0.02f)
          << heading << " at " << away.x << "," << away.z;
    }
  }
}

}  // namespace
}  // namespace bs::testing
