#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/particle_system.h"
#include "game/effects/ships_fire.h"
#include "game/weapons/gun_rpc.h"
#include "net/network_view.h"
#include "tests/scene/effects/effects_scene.h"

namespace bs {
namespace {

using effectstest::EffectsScene;
using effectstest::kFrame;

// Flames that never fade and stay where they were lit, so every burst of the scene's fire
// emitter can be counted.
void KeepEveryFlame(ParticleSystem& fire) {
  fire.settings().start_lifetime = RandomRange::Constant(1000.0f);
  fire.settings().start_speed = RandomRange::Constant(0.0f);
  fire.settings().gravity_modifier = 0.0f;
  fire.Clear();
}

// A broadside ball from beside the target straight at its hull.
void HitWithBroadside(EffectsScene& scene, ShipController& shooter, ShipController& target,
                      float along) {
  const Vec3 at = target.transform().position() + Vec3{0, 1.5f, along};
  const Vec3 from = at + Vec3{-20, 0, 0};
  net::MessageInfo now;
  now.timestamp = scene.net->time();
  shooter.GetComponent<GunRPC>()->ShootSR(from, Quat::LookRotation(at - from), 0.0f, 200.0f, 1,
                                          now);
  scene.world.StepSeconds(0.2f);
}

int BurningFires(ShipController& ship) {
  int n = 0;
  for (Transform* fire : ship.Flames->transform().children()) {
    auto* burning = fire->gameObject().GetComponent<ShipsFire>();
    n += burning != nullptr && burning->isActiveAndEnabled() && burning->runningRoutines() == 1;
  }
  return n;
}

TEST(ShipFires, ASixthHitOnAShipLightsNoSixthFire) {
  EffectsScene scene;
  ShipController& shooter = scene.SpawnAi("nina", {-40, 0, 0});
  ShipController& target = scene.SpawnAi("Etruscan", {0, 0, 0});
  target.SetCurentHealth(1000);
  for (int i = 0; i < 6; ++i) HitWithBroadside(scene, shooter, target, static_cast<float>(i) - 3);
  EXPECT_EQ(target.Flames->transform().childCount(), 5);
  EXPECT_EQ(BurningFires(target), 5);

  // Two seconds of burning: five fires, a flame from each every tenth of a second.
  KeepEveryFlame(*scene.pool->ShipsFire);
  scene.world.StepSeconds(2.0f);
  const int flames = scene.pool->ShipsFire->particleCount();
  EXPECT_GE(flames, 5 * 19);
  EXPECT_LE(flames, 5 * 21);
}

TEST(ShipFires, AFireBurnsWhileItsObjectIsActiveAndStartsAfreshWhenShownAgain) {
  EffectsScene scene;
  ShipController& shooter = scene.SpawnAi("nina", {-40, 0, 0});
  ShipController& target = scene.SpawnAi("Etruscan", {0, 0, 0});
  target.SetCurentHealth(1000);
  HitWithBroadside(scene, shooter, target, 0.0f);
  ASSERT_EQ(BurningFires(target), 1);
  GameObject& fire = target.Flames->transform().GetChild(0)->gameObject();
  ParticleSystem& flames = *scene.pool->ShipsFire;
  KeepEveryFlame(flames);

  fire.SetActive(false);
  scene.world.StepSeconds(1.0f);
  EXPECT_EQ(flames.particleCount(), 0) << "a hidden fire does not burn";

  fire.SetActive(true);
  scene.world.StepFrames(5);  // under a tenth of a second
  EXPECT_EQ(flames.particleCount(), 0) << "the first flame a tenth of a second after showing";
  scene.world.StepFrames(2);
  EXPECT_EQ(flames.particleCount(), 1);

  // The ship sinks: its fires go out with it.
  target.DestroyShip();
  const int lit = flames.particleCount();
  scene.world.StepSeconds(1.0f);
  EXPECT_EQ(flames.particleCount(), lit);
}

}  // namespace
}  // namespace bs
