// The tutorial played as a player plays it, by touches on the real screen: the tap on the water,
// the sail to the first checkpoint, the drag that aims, the deck gun against the first enemy,
// both broadsides against the two beside the stopped ship, and the final fight against the two
// sailing junks, to "TutorialOver"; the skip button; and the lessons' rules one by one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/renderer.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_test_driver.h"
#include "game/ai/ai.h"
#include "game/control/my_camera.h"
#include "game/core/game_data.h"
#include "game/offline/tutorial.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/ball_long_range_path.h"
#include "game/weapons/gun.h"
#include "net/network_service.h"
#include "scenes/scene_catalog.h"
#include "tests/support/recorded_usage_events.h"

namespace bs {
namespace {

constexpr float kFrame = World::kDefaultFrameTime;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Where the player's finger taps the sea ahead of the ship and where its aiming drags start: the
// open middle of the screen, clear of every button.
constexpr Vec2 kSeaAhead{640, 240};
constexpr Vec2 kAimFrom{640, 400};
constexpr float kRadToDeg = 57.2957795f;

float Yaw(Vec3 v) {
  return std::atan2(v.x, v.z) * kRadToDeg;
}

float Wrapped(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

float Flat(Vec3 v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

struct TutorialWorld {
  World world;
  bool systems = InstallSystems(world);
  UiTestDriver driver{world};
  std::vector<testsupport::ReportedEvent> events;

  static bool InstallSystems(World& w) {
    ui::InstallUiSystems(w);
    w.FindSystem<Input>()->SetScreenSize(kWidth, kHeight);
    return true;
  }

  TutorialWorld() {
    RegisterGame(world);
    testsupport::RecordedUsageEvents::Install(world, events);
    world.scenes().LoadScene("Tutorial");
    world.Step(kFrame);
  }

  Tutorial& Lessons() { return *world.FindObjectOfType<Tutorial>(); }
  ShipController& Player() { return *GameData::Of(world).MY_SHIP->GetComponent<ShipController>(); }
  std::string Step() { return Lessons().StepText->text(); }
  bool Shown(const char* name) {
    GameObject* object = world.Find(name);
    return object != nullptr && object->activeInHierarchy();
  }
  // An enemy ship by its number; the checkpoints share the numbers, the registry does not.
  ShipController* Enemy(const char* number) {
    for (GameObject* ship : GameData::Of(world).ALL_SHIPS) {
      if (ship->name() == number) return ship->GetComponent<ShipController>();
    }
    return nullptr;
  }
  bool Afloat(const char* number) {
    ShipController* enemy = Enemy(number);
    return enemy != nullptr && enemy->gameObject().activeSelf();
  }
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
      if (done()) return true;
      world.Step(kFrame);
    }
    return done();
  }

  Camera& MainCamera() { return *Camera::Main(world); }
  Gun& Group(Gun::GunType type) {
    for (Gun* gun : Player().gameObject().GetComponentsInChildren<Gun>(true)) {
      if (gun->ThisGun == type) return *gun;
    }
    throw std::logic_error("the player's ship lacks a gun group");
  }
  // Ribbons of the deck gun's aim arc that are drawn this frame, and all of them.
  std::pair<int, int> DeckGunArcDrawn() {
    auto* arc = Group(Gun::GunType::LongRangeGun).GetComponentInChildren<BallLongRangePath>(true);
    int drawn = 0;
    int all = 0;
    for (LineRenderer* ribbon : arc->gameObject().GetComponentsInChildren<LineRenderer>(true)) {
      ++all;
      if (ribbon->enabled() && ribbon->gameObject().activeInHierarchy()) ++drawn;
    }
    return {drawn, all};
  }

  // One drag of the player's finger that turns the active group's pivot by about these degrees
  // (a drag of the screen's height is 100 degrees at sensitivity 1; up raises the aim).
  void AimBy(float yaw, float pitch) {
    const float s = Player().GetComponent<MyCamera>()->Sensitivity;
    const float per_degree = static_cast<float>(kHeight) / (100.0f * s * s);
    const Vec2 offset{std::clamp(yaw * per_degree, -300.0f, 300.0f),
                      std::clamp(-pitch * per_degree, -300.0f, 300.0f)};
    driver.DragFromTo(kAimFrom, kAimFrom + offset, 4);
  }

  // Where a deck-gun shot lands now: the water under the sight.
  std::optional<Vec3> SightOnWater() {
    Camera& camera = MainCamera();
    Transform* sight = camera.transform().Find("Croshair");
    const Vec3 on_screen = camera.WorldToScreenPoint(sight->position());
    const Ray ray = camera.ScreenPointToRay({on_screen.x, on_screen.y});
    const auto hit = PhysicsWorld::Of(world).Raycast(ray.origin, ray.direction, 1000.0f,
                                                     world.layers().GetMask({"Water"}));
    if (!hit) return std::nullopt;
    return hit->point;
  }

  // Drags until the sight lies on the point, as a player keeps correcting a drag.
  bool AimDeckGunAt(const std::function<Vec3()>& target) {
    for (int attempt = 0; attempt < 12; ++attempt) {
      const Vec3 eye = MainCamera().transform().position();
      const std::optional<Vec3> on_water = SightOnWater();
      if (!on_water) {
        AimBy(0.0f, 5.0f);
        continue;
      }
      const Vec3 goal = target();
      const float yaw = Wrapped(Yaw(goal - eye) - Yaw(*on_water - eye));
      const float pitch = std::atan2(eye.y, Flat(goal - eye)) * kRadToDeg -
                          std::atan2(eye.y, Flat(*on_water - eye)) * kRadToDeg;
      if (Flat(*on_water - goal) < 3.0f) return true;
      AimBy(yaw, pitch);
    }
    return false;
  }

  // Drags until the group's middle barrel points at the target with the elevation that lands
  // its ball there.
  void AimBroadsideAt(Gun& group, Vec3 target) {
    const float speed = Gun::ShortRangeSpeed(std::fabs(group.MaxNegRotX), group.MaxRange());
    for (int attempt = 0; attempt < 8; ++attempt) {
      GameObject& gun = *group.Guns[group.Guns.size() / 2];
      Transform& barrel = *gun.transform().Find("Cannon Holder/Cannon");
      const Vec3 muzzle = barrel.position();
      const float distance = Flat(target - muzzle);
      const float elevation =
          0.5f * std::asin(std::min(1.0f, 10.0f * distance / (speed * speed))) * kRadToDeg;
      const float yaw = Wrapped(Yaw(target - muzzle) - Yaw(barrel.forward()));
      float pitch = barrel.localEulerAngles().x;
      if (pitch > 180.0f) pitch -= 360.0f;
      const float wanted = -elevation;
      if (std::fabs(yaw) < 1.0f && std::fabs(wanted - pitch) < 0.5f) return;
      AimBy(yaw, wanted - pitch);
    }
  }

  // Aims the deck gun ahead of the enemy by its run over the ball's flight and fires whenever
  // the gun may, until the enemy sinks.
  bool SinkWithDeckGun(const char* number, float seconds) {
    Gun& deck = Group(Gun::GunType::LongRangeGun);
    const float until = world.time().time() + seconds;
    while (Afloat(number) && world.time().time() < until) {
      Transform& enemy = Enemy(number)->transform();
      const Vec3 before = enemy.position();
      world.Step(kFrame);
      const Vec3 velocity = (enemy.position() - before) * (1.0f / kFrame);
      const auto lead = [&] {
        return enemy.position() + velocity * 2.0f + velocity * (0.1f * 2.0f);
      };
      if (Flat(enemy.position() - Player().transform().position()) > deck.MaxRange() * 0.9f) {
        world.StepSeconds(0.5f);
        continue;
      }
      if (AimDeckGunAt(lead)) driver.Click("ButtonLongRange");
    }
    return !Afloat(number);
  }

  bool SinkWithBroadside(Gun::GunType side, const char* button, const char* number) {
    if (!driver.Click(button)) return false;
    world.StepSeconds(1.0f);
    Gun& group = Group(side);
    for (int volley = 0; volley < 40 && Afloat(number); ++volley) {
      AimBroadsideAt(group, Enemy(number)->transform().position());
      driver.Click("ButtonShortRange");
      world.StepSeconds(0.5f);
    }
    return !Afloat(number);
  }
};

TEST(Tutorial, PlayedThroughByTouchesStepByStepToTutorialOver) {
  TutorialWorld tut;
  Preferences& prefs = Preferences::Of(tut.world);
  // The ship hove to, then the tap lesson with the finger tapping and the first enemy.
  tut.world.StepSeconds(3.0f);
  Tutorial& lessons = tut.Lessons();
  EXPECT_EQ(tut.Step(), "TUTORIAL\nTAP THE WATER TO SET SHIP'S DIRECTION.");
  EXPECT_TRUE(tut.Shown("StepText"));
  EXPECT_TRUE(tut.Shown("FingerTouch"));
  EXPECT_TRUE(tut.world.Find("FingerTouch")->GetComponent<Animator>()->IsInState("FingerTouch"));
  EXPECT_FLOAT_EQ(tut.Player().Speed(), 0.0f);
  EXPECT_FLOAT_EQ(tut.Player().RotationSpeed(), 10.0f);
  for (const char* hidden :
       {"ButtonLongRange", "LongRangBtn", "ShortRangeLeftBtn", "ShortRangeRightBtn", "MaxRange"}) {
    EXPECT_FALSE(tut.Shown(hidden)) << hidden;
  }
  for (Renderer* sight : tut.MainCamera()
                             .transform()
                             .Find("Croshair")
                             ->gameObject()
                             .GetComponentsInChildren<Renderer>(true)) {
    EXPECT_FALSE(sight->enabled()) << "the sight waits for the aiming lesson";
  }
  ShipController* first = tut.Enemy("1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Health(), 40);
  EXPECT_EQ(first->CurentHealth(), 40);
  EXPECT_EQ(first->gameObject().name(), "1");

  // A tap on the sea: the ship gets under way and the deck gun reloads in 4 s.
  tut.driver.TapAt(kSeaAhead);
  tut.world.Step(kFrame);
  EXPECT_FLOAT_EQ(tut.Player().Speed(), 5.555556f);
  EXPECT_FLOAT_EQ(tut.Group(Gun::GunType::LongRangeGun).RateOfFire(), 4.0f);
  EXPECT_FALSE(tut.Shown("FingerTouch"));
  tut.world.StepSeconds(5.1f);
  EXPECT_EQ(tut.Step(), "TUTORIAL\nCONTINUE FORWARD");

  // The first checkpoint: the deck gun, its sight and range circle come in; the finger drags.
  ASSERT_TRUE(tut.RunUntil([&] { return tut.Shown("ButtonLongRange"); }, 40.0f));
  EXPECT_EQ(tut.Step(), "TUTORIAL\nTAP AND DRAG TO AIM WITH YOUR GUNS.");
  EXPECT_TRUE(tut.Shown("LongRangBtn"));
  EXPECT_TRUE(tut.Shown("MaxRange"));
  EXPECT_TRUE(tut.world.FindObjectOfType<Animator>() != nullptr);
  EXPECT_TRUE(tut.world.Find("FingerTouch")->GetComponent<Animator>()->IsInState("ClickAndDrag"));
  for (Renderer* sight : tut.MainCamera()
                             .transform()
                             .Find("Croshair")
                             ->gameObject()
                             .GetComponentsInChildren<Renderer>(true)) {
    EXPECT_TRUE(sight->enabled());
  }
  const Vec3 checkpoint = tut.world.Find("PlayerSpawnPoint")->transform().position();
  EXPECT_NEAR(checkpoint.z, -345.0f, 0.01f) << "the spawn point moved to checkpoint 1";

  // A drag aims: the finger goes, and 2 s later the deck-gun lesson.
  tut.AimBy(2.0f, 0.0f);
  EXPECT_FALSE(tut.Shown("FingerTouch"));
  tut.world.StepSeconds(2.1f);
  EXPECT_EQ(tut.Step(), "TUTORIAL\nDESTROY ENEMY SHIP WITH LONG RANGE GUNS.");

  // The deck gun sinks the first enemy; 5 s later the broadside lesson, the ship stopped.
  ASSERT_TRUE(tut.SinkWithDeckGun("1", 90.0f));
  ASSERT_TRUE(tut.RunUntil([&] { return tut.Enemy("2") != nullptr; }, 6.0f));
  EXPECT_EQ(lessons.enemyShipsDestroyed, 1);
  EXPECT_EQ(tut.Step(), "TUTORIAL\nDESTROY ENEMY SHIPS WITH SIDE GUNS.");
  EXPECT_TRUE(lessons.isTutShortRange);
  EXPECT_FLOAT_EQ(tut.Player().Speed(), 0.0f);
  EXPECT_FALSE(tut.Shown("ButtonLongRange"));
  EXPECT_TRUE(tut.Shown("ShortRangeLeftBtn"));
  EXPECT_TRUE(tut.Shown("ShortRangeRightBtn"));
  tut.world.Step(kFrame);
  EXPECT_EQ(tut.Enemy("1"), nullptr) << "the wreck is removed, not set out again";

  // Enemy "2" off the starboard bow, "3" off the port quarter.
  const Transform& own = tut.Player().transform();
  const Vec3 second = own.InverseTransformPoint(tut.Enemy("2")->transform().position());
  EXPECT_NEAR(second.x, 40.0f, 0.5f);
  EXPECT_NEAR(second.z, 20.0f, 0.5f);
  const Vec3 third = own.InverseTransformPoint(tut.Enemy("3")->transform().position());
  EXPECT_NEAR(third.x, -35.0f, 0.5f);
  EXPECT_NEAR(third.z, -15.0f, 0.5f);

  // The deck gun offers no shot in this lesson; a broadside does.
  ASSERT_TRUE(tut.driver.Click("LongRangBtn")) << tut.driver.lastError();
  EXPECT_FALSE(tut.Shown("ButtonLongRange"));
  ASSERT_TRUE(tut.SinkWithBroadside(Gun::GunType::RightGuns, "ShortRangeRightBtn", "2"));
  ASSERT_TRUE(tut.SinkWithBroadside(Gun::GunType::LeftGuns, "ShortRangeLeftBtn", "3"));

  // The third sinking: the final fight against two junks under way.
  ASSERT_TRUE(tut.RunUntil([&] { return tut.Enemy("4") != nullptr; }, 6.0f));
  EXPECT_EQ(lessons.enemyShipsDestroyed, 3);
  EXPECT_EQ(tut.Step(), "TUTORIAL\nDESTROY ENEMY SHIPS.\nTRY TO USE ALL YOUR GUNS.");
  EXPECT_FALSE(lessons.isTutShortRange);
  EXPECT_TRUE(tut.Shown("ButtonLongRange")) << "the deck gun chosen again";
  EXPECT_FLOAT_EQ(tut.Player().Speed(), 5.555556f);
  EXPECT_FLOAT_EQ(tut.Player().RotationSpeed(), 8.0f);
  for (const char* junk : {"4", "5"}) {
    ShipController* enemy = tut.Enemy(junk);
    ASSERT_NE(enemy, nullptr) << junk;
    EXPECT_FLOAT_EQ(enemy->Speed(), 5.555556f);
    EXPECT_FLOAT_EQ(enemy->RotationSpeed(), 5.0f);
  }
  ASSERT_TRUE(tut.SinkWithDeckGun("4", 120.0f));
  EXPECT_TRUE(prefs.GetInt("Tutorial", 0) == 0);
  ASSERT_TRUE(tut.SinkWithDeckGun("5", 120.0f));

  // The fifth sinking ends it: stored, reported, the leave dialog open.
  ASSERT_TRUE(tut.RunUntil([&] { return lessons.enemyShipsDestroyed == 5; }, 6.0f));
  EXPECT_EQ(tut.Step(), "WELL DONE\nTUTORIAL IS OVER. RETURN TO MAIN MENU.");
  EXPECT_EQ(prefs.GetInt("Tutorial", 0), 1);
  ASSERT_EQ(tut.events.size(), 1u);
  EXPECT_EQ(tut.events[0].name, "TutorialOver");
  EXPECT_TRUE(tut.Shown("LeaveTheGame"));
  ASSERT_TRUE(tut.driver.Click("ClickLeaveTheGameYes")) << tut.driver.lastError();
  tut.world.StepSeconds(1.0f);
  EXPECT_EQ(tut.world.scenes().activeSceneIndex(), 0);
}

TEST(Tutorial, TheDeckGunsAimArcWaitsForTheAimingLessonLikeItsSight) {
  TutorialWorld tut;
  tut.world.StepSeconds(3.0f);
  const auto [hidden, ribbons] = tut.DeckGunArcDrawn();
  ASSERT_GT(ribbons, 0);
  EXPECT_EQ(hidden, 0) << "no arc in the tap lesson";
  EXPECT_TRUE(tut.Group(Gun::GunType::LongRangeGun)
                  .GetComponentInChildren<BallLongRangePath>(true)
                  ->gameObject()
                  .activeInHierarchy())
      << "the deck gun stays chosen, its arc unseen";

  // Sunk and set out again before the first checkpoint, the ship chooses the deck gun afresh.
  tut.Player().ApplyDamage(100000, 0);
  tut.world.StepSeconds(10.5f);
  ASSERT_TRUE(tut.Player().gameObject().activeSelf());
  EXPECT_EQ(tut.DeckGunArcDrawn().first, 0) << "still none after a respawn";

  tut.Lessons().ShipTriggerEnter(*tut.world.Find("1"));
  tut.world.Step(kFrame);
  EXPECT_EQ(tut.Step(), "TUTORIAL\nTAP AND DRAG TO AIM WITH YOUR GUNS.");
  EXPECT_EQ(tut.DeckGunArcDrawn().first, ribbons) << "the aiming lesson shows every ribbon";
}

TEST(Tutorial, SkippingAsksFirstAndStoresTheTutorialAsDoneWithoutTheUsageEvent) {
  TutorialWorld tut;
  tut.world.StepSeconds(3.0f);
  ASSERT_TRUE(tut.driver.Click("Skip")) << tut.driver.lastError();
  EXPECT_TRUE(tut.Shown("LeaveTheGame"));
  ASSERT_TRUE(tut.driver.Click("ClickLeaveTheGameNo")) << tut.driver.lastError();
  EXPECT_FALSE(tut.Shown("LeaveTheGame"));
  ASSERT_TRUE(tut.driver.Click("Skip")) << tut.driver.lastError();
  ASSERT_TRUE(tut.driver.Click("ClickLeaveTheGameYes")) << tut.driver.lastError();
  EXPECT_EQ(Preferences::Of(tut.world).GetInt("Tutorial", 0), 1);
  tut.world.StepSeconds(1.0f);
  EXPECT_EQ(tut.world.scenes().activeSceneIndex(), 0);
  EXPECT_TRUE(tut.events.empty());
}

// Sinkings in a given order and the lesson each one leaves running.
struct SinkingCase {
  const char* what;
  std::vector<const char*> sunk;
  int count;
  const char* step;
  bool broadside_lesson;
};

void PrintTo(const SinkingCase& c, std::ostream* os) {
  *os << c.what;
}

class TutorialSinkings : public testing::TestWithParam<SinkingCase> {};

TEST_P(TutorialSinkings, EachCountMovesTheLessonsOnlyWhereItShould) {
  const SinkingCase& c = GetParam();
  TutorialWorld tut;
  tut.world.StepSeconds(3.0f);
  Tutorial& lessons = tut.Lessons();
  for (const char* number : c.sunk) {
    GameObject* wreck = tut.world.CreateObject(number);
    lessons.ShipDestroyed(*wreck);
  }
  EXPECT_EQ(lessons.enemyShipsDestroyed, c.count);
  EXPECT_EQ(tut.Step(), c.step);
  EXPECT_EQ(lessons.isTutShortRange, c.broadside_lesson);
  EXPECT_EQ(Preferences::Of(tut.world).GetInt("Tutorial", 0), c.count >= 5 ? 1 : 0);
  EXPECT_EQ(tut.events.size(), c.count >= 5 ? 1u : 0u);
}

const char* const kTapStep = "TUTORIAL\nTAP THE WATER TO SET SHIP'S DIRECTION.";
const char* const kBroadsideStep = "TUTORIAL\nDESTROY ENEMY SHIPS WITH SIDE GUNS.";
const char* const kFinalStep = "TUTORIAL\nDESTROY ENEMY SHIPS.\nTRY TO USE ALL YOUR GUNS.";
const char* const kOverStep = "WELL DONE\nTUTORIAL IS OVER. RETURN TO MAIN MENU.";

INSTANTIATE_TEST_SUITE_P(
    Orders, TutorialSinkings,
    testing::Values(
        SinkingCase{"the first enemy", {"1"}, 1, kBroadsideStep, true},
        SinkingCase{
            "the second enemy alone counts 1 and changes nothing", {"2"}, 1, kTapStep, false},
        SinkingCase{"the first enemy last still starts the broadside lesson",
                    {"2", "4", "1"},
                    3,
                    kBroadsideStep,
                    true},
        SinkingCase{"two of the broadside lesson: count 2, then 3 starts the final fight",
                    {"1", "2", "3"},
                    3,
                    kFinalStep,
                    false},
        SinkingCase{"count 4 changes nothing", {"1", "2", "3", "4"}, 4, kFinalStep, false},
        SinkingCase{"the fifth ends the tutorial", {"1", "2", "3", "4", "5"}, 5, kOverStep, false},
        SinkingCase{
            "a sixth changes nothing more", {"1", "2", "3", "4", "5", "6"}, 6, kOverStep, false}));

TEST(Tutorial, OnlyAShortTapThatBeganOnTheWaterStartsTheShip) {
  TutorialWorld tut;
  tut.world.StepSeconds(3.0f);
  Input& input = *tut.world.FindSystem<Input>();
  const auto press = [&](Vec2 at, float held) {
    input.InjectTouch(0, TouchPhase::kBegan, at);
    tut.world.Step(kFrame);
    tut.world.StepSeconds(held);
    input.InjectTouch(0, TouchPhase::kEnded, at);
    tut.world.Step(kFrame);
  };
  // The sky over the horizon: no water within reach of the ray.
  const Ray up = tut.MainCamera().ScreenPointToRay({640, 715});
  ASSERT_FALSE(PhysicsWorld::Of(tut.world).Raycast(up.origin, up.direction, 1000.0f,
                                                   tut.world.layers().GetMask({"Water"})));
  press(kSeaAhead, 0.2f);
  EXPECT_FLOAT_EQ(tut.Player().Speed(), 0.0f) << "a held press is no tap";
  press({640, 715}, 0.0f);
  EXPECT_FLOAT_EQ(tut.Player().Speed(), 0.0f)
      << "a quick press on the sky ends long after the last press on the water";
  press(kSeaAhead, 0.05f);
  EXPECT_FLOAT_EQ(tut.Player().Speed(), 5.555556f);
  EXPECT_FALSE(tut.Shown("FingerTouch"));
}

TEST(Tutorial, EveryCheckpointMovesTheRespawnPlaceAndOnlyTheFirstBringsTheDeckGun) {
  TutorialWorld tut;
  tut.world.StepSeconds(3.0f);
  Tutorial& lessons = tut.Lessons();
  GameObject& second = *tut.world.Find("2");
  lessons.ShipTriggerEnter(second);
  const Transform& spawn = tut.world.Find("PlayerSpawnPoint")->transform();
  EXPECT_NEAR(Vec3::Distance(spawn.position(), second.transform().position()), 0.0f, 1e-3f);
  EXPECT_FALSE(tut.Shown("ButtonLongRange"));
  EXPECT_FALSE(tut.Shown("LongRangBtn"));
  EXPECT_EQ(tut.Step(), kTapStep);

  // Any ship that sails into a volume counts, an enemy too.
  ShipController* enemy = tut.Enemy("1");
  ASSERT_NE(enemy, nullptr);
  const Transform& first = tut.world.Find("1")->transform();
  enemy->transform().SetPosition(first.position());
  tut.world.StepFrames(3);
  EXPECT_NEAR(Vec3::Distance(spawn.position(), first.position()), 0.0f, 1e-3f);
  EXPECT_TRUE(tut.Shown("ButtonLongRange"));

  // A sunk player's ship comes back at the last checkpoint, with the lesson as it was.
  tut.Player().ApplyDamage(100000, 0);
  tut.world.StepSeconds(10.5f);
  EXPECT_TRUE(tut.Player().gameObject().activeSelf());
  EXPECT_LT(Vec3::Distance(tut.Player().transform().position(), first.position()), 2.0f);
  EXPECT_EQ(tut.Step(), "TUTORIAL\nTAP AND DRAG TO AIM WITH YOUR GUNS.");
}

}  // namespace
}  // namespace bs
