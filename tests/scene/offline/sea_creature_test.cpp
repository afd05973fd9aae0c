// Sea creatures: shot down by cannonballs they die once and count once toward the level's goal;
// chasing creatures notice a target in their field of view, chase, attack and die, with their
// animator's parameters following.

#include <gtest/gtest.h>

#include <string>

#include "content/creatures/sea_creatures.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/animator.h"
#include "game/ai/monster_health.h"
#include "game/ai/monster_hit_volume.h"
#include "game/ai/zombie_ai.h"
#include "tests/scene/offline/offline_scene.h"

namespace bs::offlinetest {
namespace {

// Steps sea creatures through roaming, sighting, chasing, attacking and dying on a baked sea.
// Creatures come complete from the content builder, or as a bare object with a ZombieAI where one
// rule is tested alone; the prey is made by Target and handed over with SetPlayer. A frame must
// then run before the awareness, speed or animator state is read. Two health components take part:
// Monster_Health on the "Body" child takes cannon hits and its death lowers the level's goal,
// while MonsterHealth on the creature takes damage points and its death leaves the goal alone.
GameObject& Target(OfflineScene& scene, Vec3 at) {
  GameObject& ship = scene.Player(at);
  ship.AddComponent<SphereCollider>(Vec3::zero(), 1.0f);
  ship.SetTag("Player");
  return ship;
}

// Passes the level's object to the builder so that the creature's death can be counted there; a
// scene without a goal passes null.
GameObject& Creature(OfflineScene& scene, content::CreatureKind kind) {
  GameObject* level = scene.goals != nullptr ? &scene.goals->gameObject() : nullptr;
  return *content::BuildSeaCreature(scene.world, kind, level);
}

class CreatureKinds : public ::testing::TestWithParam<content::CreatureKind> {};

TEST_P(CreatureKinds, ShotDownCreatureSinksAndCountsOnceThreeSecondsLater) {
  OfflineScene scene(2);
  GameObject& creature = Creature(scene, GetParam());
  scene.world.Step(kFrame);
  // The hits are taken by the "Body" child, so looking for this component on the creature itself
  // would be the wrong place.
  auto* hits = creature.transform().Find("Body")->gameObject().GetComponent<Monster_Health>();
  auto* animator = creature.GetComponent<Animator>();
  EXPECT_EQ(animator->currentStateName(), "Swim");
  while (hits->heatlh > 0) hits->TakeHit();
  // One hit more than the creature can take, and another follows while it is dying; neither may
  // add a second count or delay the first.
  hits->TakeHit();
  scene.world.Step(kFrame);
  EXPECT_TRUE(animator->GetBool("IsDead"));
  EXPECT_EQ(animator->currentStateName(), "Die");
  // 2.9 seconds is still inside the three seconds of dying and the next 0.2 passes them; the goal
  // then drops from 2 to 1 and the creature leaves the world.
  scene.world.StepSeconds(2.9f);
  EXPECT_EQ(scene.goals->totalMonsters, 2) << "still dying";
  hits->TakeHit();
  scene.world.StepSeconds(0.2f);
  EXPECT_EQ(scene.goals->totalMonsters, 1);
  EXPECT_EQ(scene.world.Find(std::string(content::CreatureName(GetParam()))), nullptr);
  // The extra hits get time to cause a late second count. The creature is gone by now, so its
  // component pointers are no longer used.
  scene.world.StepSeconds(5.0f);
  EXPECT_EQ(scene.goals->totalMonsters, 1);
}

TEST_P(CreatureKinds, CreatureRoamsThenChasesAndAttacksWhatItSees) {
  OfflineScene scene;
  GameObject& creature = Creature(scene, GetParam());
  auto* ai = creature.GetComponent<ZombieAI>();
  auto* agent = creature.GetComponent<NavMeshAgent>();
  auto* animator = creature.GetComponent<Animator>();
  // 300 ahead is beyond the creature's sight, so it roams; at 60, later, it is seen.
  GameObject& prey = Target(scene, {0, 0, 300});
  ai->SetPlayer(&prey);
  scene.world.Step(kFrame);
  EXPECT_FALSE(ai->isAware);
  EXPECT_EQ(agent->speed, ai->roamSpeed);
  prey.transform().SetPosition({0, 0, 60});
  scene.world.Step(kFrame);
  EXPECT_TRUE(ai->isAware);
  // Awareness is there after one frame, and the chase speed and animator flag are checked after
  // another.
  scene.world.Step(kFrame);
  EXPECT_EQ(agent->speed, ai->chaseSpeed);
  EXPECT_TRUE(animator->GetBool("IsAware"));
  for (int frame = 0; frame < 1200 && !animator->GetBool("Attack"); ++frame) {
    scene.world.Step(kFrame);
  }
  EXPECT_TRUE(animator->GetBool("Attack"));
  // The animator's state is read a frame after the "Attack" parameter is set, so that it has had a
  // step to follow it.
  scene.world.Step(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Attack");
  EXPECT_LE(ai->attackDistance, agent->stoppingDistance + ZombieAI::kAttackMargin);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreatureKinds,
                         ::testing::Values(content::CreatureKind::kSerpent,
                                           content::CreatureKind::kKraken),
                         [](const auto& info) {
                           return std::string(content::CreatureName(info.param));
                         });

// One row of the sight rule: where the prey lies from a creature at the origin facing +z, whether
// a wall stands halfway, and whether it must be seen.
struct SightCase {
  const char* name;
  float degrees;  // off the bow
  float distance;
  bool wall;
  bool seen;
};

class CreatureSight : public ::testing::TestWithParam<SightCase> {};

TEST_P(CreatureSight, SeesOnlyWithinHalfItsFieldOfViewNearerThanItsSightWithNothingBetween) {
  OfflineScene scene;
  GameObject* creature = scene.world.CreateObject("Eel");
  // The creature keeps its default field of view and sight, so the table's limits of 60 degrees to
  // a side and 10 units depend on those defaults.
  auto* ai = creature->AddComponent<ZombieAI>();
  const SightCase& c = GetParam();
  const float rad = c.degrees * 3.14159265358979f / 180.0f;
  // Zero degrees puts the prey dead ahead on z, and 60 degrees at distance 5 puts it at about x
  // 4.33, z 2.5.
  GameObject& prey = Target(scene, {std::sin(rad) * c.distance, 0, std::cos(rad) * c.distance});
  if (c.wall) {
    GameObject* wall = scene.world.CreateObject("Wall");
    wall->transform().SetPosition(prey.transform().position() * 0.5f);
    wall->AddComponent<BoxCollider>(Vec3::zero(), Vec3{3, 3, 0.2f});
    // Turns the wall's broad 3 by 3 face across the line of sight, with its 0.2 thickness along
    // it. For prey at distance 8 the wall stands at 4.
    wall->transform().LookAt(prey.transform().position());
  }
  ai->SetPlayer(&prey);
  scene.world.Step(kFrame);
  // Asks the sight test directly, then checks that the frame just run set both flags to the same
  // answer.
  EXPECT_EQ(ai->Sees(prey), c.seen);
  EXPECT_EQ(ai->isDetected, c.seen);
  EXPECT_EQ(ai->isAware, c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, CreatureSight,
    ::testing::Values(SightCase{"AheadNear", 0.0f, 5.0f, false, true},
                      SightCase{"JustInsideTheEdgeAngle", 59.9f, 5.0f, false, true},
                      SightCase{"AtTheEdgeAngle", 60.0f, 5.0f, false, false},
                      SightCase{"JustInsideTheSight", 0.0f, 9.99f, false, true},
                      SightCase{"AtTheSightDistance", 0.0f, 10.0f, false, false},
                      SightCase{"Behind", 180.0f, 5.0f, false, false},
                      SightCase{"BehindAWall", 0.0f, 8.0f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChasingCreature, AtExactlyItsStoppingDistanceAndMarginItAttacks) {
  OfflineScene scene;
  GameObject* creature = scene.world.CreateObject("Eel");
  auto* agent = creature->AddComponent<NavMeshAgent>();
  agent->stoppingDistance = 2.0f;
  auto* animator = creature->AddComponent<Animator>();
  auto* ai = creature->AddComponent<ZombieAI>();
  GameObject& prey = Target(scene, {0, 0, 2.25f});
  ai->SetPlayer(&prey);
  // Makes the creature aware by hand, so the attack does not first depend on it seeing the prey.
  ai->OnAware();
  // Stopping distance 2.0 plus the attack margin comes to 2.2, and the limit itself counts as near
  // enough.
  prey.transform().SetPosition({0, 0, 2.2f});
  scene.world.Step(kFrame);
  EXPECT_TRUE(animator->GetBool("Attack"));
}

TEST(ChasingCreature, ForgetsItsTargetAfterLosingSightForItsThreshold) {
  OfflineScene scene;
  GameObject* creature = scene.world.CreateObject("Eel");
  auto* ai = creature->AddComponent<ZombieAI>();
  ai->loseThreshHold = 2.0f;
  // Behind the creature and beyond its sight, so the time without sight runs from the first frame:
  // still aware at 1.9 seconds, forgotten by 2.1 with the threshold at 2.
  GameObject& prey = Target(scene, {0, 0, -50});
  ai->SetPlayer(&prey);
  ai->OnAware();
  scene.world.StepSeconds(1.9f);
  EXPECT_TRUE(ai->isAware);
  scene.world.StepSeconds(0.2f);
  EXPECT_FALSE(ai->isAware);
}

TEST(ChasingCreature, DamageMakesItAwareAndItDiesOnceAndIsRemovedLater) {
  OfflineScene scene;
  GameObject& creature = Creature(scene, content::CreatureKind::kKraken);
  auto* life = creature.GetComponent<MonsterHealth>();
  auto* ai = creature.GetComponent<ZombieAI>();
  auto* agent = creature.GetComponent<NavMeshAgent>();
  // Far astern and out of sight, so the awareness checked below can come only from the damage.
  GameObject& prey = Target(scene, {0, 0, -500});
  ai->SetPlayer(&prey);
  scene.world.Step(kFrame);
  life->TakeDamage(40.0f);
  EXPECT_TRUE(ai->isAware);
  EXPECT_FALSE(life->IsDead());
  // 40 leaves the creature alive and a further 60 kills it, so damage adds up between calls.
  life->TakeDamage(60.0f);
  EXPECT_TRUE(life->IsDead());
  scene.world.Step(kFrame);
  EXPECT_EQ(creature.GetComponent<Animator>()->currentStateName(), "Die");
  EXPECT_EQ(agent->speed, 0.0f);
  EXPECT_FALSE(ai->enabled());
  EXPECT_EQ(scene.goals->totalMonsters, 1) << "a chasing creature's own death is not counted";
  // The removal time is read from the component before the step that removes the creature.
  scene.world.StepSeconds(life->removeenemytime + 0.1f);
  EXPECT_EQ(scene.world.Find("Kraken"), nullptr);
}

}  // namespace
}  // namespace bs::offlinetest
