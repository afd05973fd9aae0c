/*
 * Tests the deck gunner of offline AI ships, which fires volleys at the player's ship when it is
 * nearer than 250 metres. OfflineShip builds the smallest ship by hand that the gunner can work
 * with, and the tests either let its routine run or call the shot directly.
 */
#include <gtest/gtest.h>

#include "game/ai/new_ai.h"
#include "game/weapons/new_gun_rpc.h"
#include "game/weapons/offline_ai_gunner.h"
#include "tests/scene/ai/ai_scene.h"

namespace bs::aitest {
namespace {

class TestGunner : public Component, public OfflineAiGunner {
 public:
  int damage() const override { return 7; }
};

// An offline AI ship as its deck gunner needs it: the gun group two levels below the root.
NewAI& OfflineShip(AiScene& scene, Vec3 at, int volley) {
  GameObject* root = scene.world.CreateObject("Offline AI ship");
  root->transform().SetPosition(at);
  root->AddComponent<TestGunner>();
  root->AddComponent<NewGunRpc>();
  GameObject* guns = scene.world.CreateObject("Guns", root);
  GameObject* group = scene.world.CreateObject("LongRangeGun", guns);
  auto* gun = group->AddComponent<Gun>();
  GameObject* barrel = scene.world.CreateObject("Barrel", group);
  // The barrel needs a cannon beneath a holder, with the ball's spawn point as the cannon's child.
  GameObject* cannon =
      scene.world.CreateObject("Cannon", scene.world.CreateObject("Cannon Holder", barrel));
  scene.world.CreateObject("SpawnBall", cannon)->transform().SetLocalPosition({0, 3, 0});
  gun->Guns.emplace_back(barrel);
  auto* gunner = root->AddComponent<NewAI>();
  // The gun and the volley size are set before the step, so the gunner's first frame already finds
  // them.
  gunner->LongRangeGun = gun;
  gunner->NumbOfLongRGuns = volley;
  scene.world.Step(kFrame);
  return *gunner;
}

TEST(OfflineGunner, FiresVolleysStraightAtThePlayersShipWithin250) {
  AiScene scene;
  GameObject* player = scene.net->Instantiate("Etruscan", {0, 0, 0}, Quat::Identity(), 0);
  scene.world.Step(kFrame);
  NewAI& gunner = OfflineShip(scene, {0, 0, 200}, 2);
  gunner.StartAi();
  // Only one routine runs here, against two for an AI captain.
  EXPECT_EQ(gunner.runningRoutines(), 1u);
  for (int i = 0; i < 11 * 60 && scene.counter->shots == 0; ++i) scene.world.Step(kFrame);
  EXPECT_EQ(gunner.target.get(), player);
  scene.StepSeconds(1.5f);
  EXPECT_EQ(scene.counter->shots, 2);
}

TEST(OfflineGunner, NoShotAt250OrBeyondNorWithoutAShip) {
  AiScene scene;
  NewAI& lonely = OfflineShip(scene, {0, 0, 0}, 1);
  lonely.StartAi();
  // Longer than the 11 s within which the test above waits for a first shot, so a volley would
  // have shown.
  scene.StepSeconds(12.0f);
  EXPECT_FALSE(lonely.target);
  EXPECT_EQ(scene.counter->shots, 0);

  GameObject* player = scene.net->Instantiate("Etruscan", {0, 0, 250}, Quat::Identity(), 0);
  scene.world.Step(kFrame);
  // Calling the shot directly leaves out the routine's waits. The limit is strict: at exactly 250
  // nothing is fired, at 249 one ball is.
  lonely.aiShootLongRange(*player);
  scene.world.Step(kFrame);
  EXPECT_EQ(scene.counter->shots, 0);
  player->transform().SetPosition({0, 0, 249});
  lonely.aiShootLongRange(*player);
  scene.world.Step(kFrame);
  EXPECT_EQ(scene.counter->shots, 1);
  lonely.MapEnd();
  EXPECT_EQ(lonely.runningRoutines(), 0u);
}

}  // namespace
}  // namespace bs::aitest
