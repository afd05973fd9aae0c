// Gun groups: values from the upgrades and bonuses, barrels firing in turn with their own
// reloads, the deck gun's range limit and the broadside elevation.

#include <gtest/gtest.h>

#include <cmath>

#include "game/data/secure_prefs.h"
#include "game/weapons/reload_indicators.h"
#include "tests/scene/weapons/weapon_scene.h"

namespace bs::weapontest {
namespace {

using GunType = Gun::GunType;

// What "ShootLR" and "ShootSR" carried, seen next to the ship's own receiver.
class ShotLog : public Component {
 public:
  // One record serves both messages: a deck shot leaves angle and speed at 0, a broadside shot
  // leaves target and distance at 0. Entries keep the order of the calls.
  struct Shot {
    Vec3 from;
    Vec3 target;
    float distance = 0;
    float angle = 0;
    float speed = 0;
    int damage = 0;
  };
  // The object must already carry a NetworkView, so the tests add the log to a spawned ship.
  void Awake() override {
    auto* view = GetComponent<net::NetworkView>();
    view->RegisterRemote("ShootLR", this, &ShotLog::OnLR);
    view->RegisterRemote("ShootSR", this, &ShotLog::OnSR);
  }
  void OnLR(Vec3 from, Vec3 hitPoint, float distance, int damage) {
    shots.push_back({from, hitPoint, distance, 0, 0, damage});
  }
  void OnSR(Vec3 from, Quat, float angle, float speed, int damage) {
    shots.push_back({from, {}, 0, angle, speed, damage});
  }
  std::vector<Shot> shots;
};

// Stored upgrade values and three bonus boards go in; the want_ fields are what the groups must
// end up with. A board at -1 gives no bonus.
struct SetUpCase {
  const char* what;
  float long_damage, long_range, long_rof;
  float short_damage, short_range, short_rof;
  int bonus, yearly, monthly;
  int want_long_damage;
  float want_long_range, want_long_rof;
  int want_short_damage;
  float want_short_range, want_short_rof;
};

// GoogleTest finds this overload by argument type and prints the label; without it a case would be
// shown as raw bytes.
void PrintTo(const SetUpCase& c, std::ostream* os) {
  *os << c.what;
}

class GunSetUp : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(GunSetUp, PlayerGroupsTakeUpgradesThenOneBonusEach) {
  const SetUpCase& c = GetParam();
  WeaponScene scene;
  World& w = scene.world;
  // Preferences and bonuses must be in place before Spawn, since the groups take their values
  // while the ship starts.
  SecurePrefs::SetFloat(w, "LongRangeDamage", c.long_damage);
  SecurePrefs::SetFloat(w, "LongRangeRange", c.long_range);
  SecurePrefs::SetFloat(w, "LongRangeRof", c.long_rof);
  SecurePrefs::SetFloat(w, "ShortRangeDamage", c.short_damage);
  SecurePrefs::SetFloat(w, "ShortRangeRange", c.short_range);
  SecurePrefs::SetFloat(w, "ShortRangeRof", c.short_rof);
  GameData& data = GameData::Of(w);
  data.BONUS = c.bonus;
  data.BONUS_YEARLY = c.yearly;
  data.BONUS_MONTHLY = c.monthly;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});

  Gun& deck = WeaponScene::Group(ship, GunType::LongRangeGun);
  EXPECT_EQ(deck.Damage(), c.want_long_damage) << c.what;
  EXPECT_FLOAT_EQ(deck.MaxRange(), c.want_long_range) << c.what;
  EXPECT_FLOAT_EQ(deck.RateOfFire(), c.want_long_rof) << c.what;
  // The graphic is scaled to the diameter: a range of 150 gives 300.
  EXPECT_FLOAT_EQ(deck.MaxRangeGraphic->transform().localScale().x, 2 * c.want_long_range);
  for (GunType side : {GunType::LeftGuns, GunType::RightGuns}) {
    Gun& broadside = WeaponScene::Group(ship, side);
    EXPECT_EQ(broadside.Damage(), c.want_short_damage) << c.what;
    EXPECT_FLOAT_EQ(broadside.MaxRange(), c.want_short_range) << c.what;
    EXPECT_FLOAT_EQ(broadside.RateOfFire(), c.want_short_rof) << c.what;
    EXPECT_EQ(broadside.BulletCount, 100);
  }
  EXPECT_TRUE(
      WeaponScene::Group(ship, GunType::LeftGuns).GetComponent<BallShortRangePath>()->enabled());
}

// Upgrades are rounded and clamped first: 34.6 becomes 35, 12.5 goes to the even 12, and a range
// of 999 stops at 300. A reload loses its sign before clamping, so -5.5 gives 5.5 and -1e30 gives
// 6.5. One bonus per group follows: 3 and 6 add 5 to deck and broadside damage, 7 lifts broadside
// range from 50 to 75, 5 and 8 take a second off the deck and broadside reload. With 8, 7, 5 the
// broadsides get range 75 but keep reload 3.5, while the deck gun still gets 5.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, GunSetUp,
    ::testing::Values(SetUpCase{"defaults", 20, 150, 6.5f, 10, 50, 3.5f, -1, -1, -1, 20, 150, 6.5f,
                                10, 50, 3.5f},
                      SetUpCase{"rounded to the nearest and negative reload taken whole", 34.6f,
                                200, -5.5f, 12.5f, 60, -3, -1, -1, -1, 35, 200, 5.5f, 12, 60, 3},
                      SetUpCase{"tampered values far outside every range", 3e38f, 1e30f, -1e30f,
                                -3e38f, -1e30f, 1e30f, -1, -1, -1, 35, 300, 6.5f, 10, 50, 3.5f},
                      SetUpCase{"clamped into the upgrade ranges", 99, 999, 1, 1, 1, 9, -1, -1, -1,
                                35, 300, 5, 10, 50, 3.5f},
                      SetUpCase{"deck damage from one board, broadside damage from another", 20,
                                150, 6.5f, 10, 50, 3.5f, 3, -1, 6, 25, 150, 6.5f, 15, 50, 3.5f},
                      SetUpCase{"damage bonus wins over range and reload", 20, 150, 6.5f, 10, 50,
                                3.5f, 5, 4, 3, 25, 150, 6.5f, 10, 50, 3.5f},
                      SetUpCase{"range bonus wins over reload, each group its own", 20, 150, 6.5f,
                                10, 50, 3.5f, 8, 7, 5, 20, 150, 5.5f, 10, 75, 3.5f},
                      SetUpCase{"reload bonuses", 20, 150, 6.5f, 10, 50, 3.5f, 5, 8, -1, 20, 150,
                                5.5f, 10, 50, 2.5f},
                      SetUpCase{"ship bonuses leave the guns alone", 20, 150, 6.5f, 10, 50, 3.5f, 0,
                                1, 2, 20, 150, 6.5f, 10, 50, 3.5f}));

// The stored 30 must not reach the AI ship: the test template sets no damage, so its deck gun
// stays at 0.
TEST(Guns, AiShipGroupsKeepTheirTemplateValues) {
  WeaponScene scene;
  SecurePrefs::SetFloat(scene.world, "LongRangeDamage", 30);
  ShipController& ai = scene.Spawn(true, {0, 0, 0});
  EXPECT_EQ(WeaponScene::Group(ai, GunType::LongRangeGun).Damage(), 0);
  EXPECT_FALSE(
      WeaponScene::Group(ai, GunType::LeftGuns).GetComponent<BallShortRangePath>()->enabled());
}

TEST(Guns, DeckGunWithTwoBarrelsFiresTwiceThenAgainOneReloadAfterTheFirst) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  auto* log = ship.gameObject().AddComponent<ShotLog>();
  Gun& deck = WeaponScene::Group(ship, GunType::LongRangeGun);
  ASSERT_FLOAT_EQ(deck.RateOfFire(), 6.5f);
  const Vec3 aim{0, 0, 100};
  deck.ShootLongRange(aim, false);
  deck.ShootLongRange(aim, false);
  // Barrels 0 and 1 have fired, so this call finds barrel 0 reloading, sends nothing and leaves
  // the turn where it is.
  deck.ShootLongRange(aim, false);
  EXPECT_EQ(log->shots.size(), 2u);
  EXPECT_EQ(deck.gunIndex, 0);
  scene.StepSeconds(6.4f);
  deck.ShootLongRange(aim, false);
  EXPECT_EQ(log->shots.size(), 2u) << "the first barrel still reloads";
  // This makes 6.6 seconds since both barrels fired, just past the 6.5 reload.
  scene.StepSeconds(0.2f);
  deck.ShootLongRange(aim, false);
  EXPECT_EQ(log->shots.size(), 3u);
  deck.ShootLongRange(aim, false);
  EXPECT_EQ(log->shots.size(), 4u) << "the second barrel fired in the same frame as the first";
}

// The turn passes 0, 1, 2 and back to 0, and a barrel that is ready out of turn does not fire in
// place of the one that is due.
TEST(Guns, BarrelsFireStrictlyInTurn) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  auto* log = ship.gameObject().AddComponent<ShotLog>();
  Gun& left = WeaponScene::Group(ship, GunType::LeftGuns);
  left.ShootShortRange();
  left.ShootShortRange();
  left.ShootShortRange();
  ASSERT_EQ(log->shots.size(), 3u);
  EXPECT_EQ(left.gunIndex, 0);
  // Barrel 1 is made ready early; barrel 0, whose turn it is, still reloads.
  left.gunShootTimes[1].IsReady = true;
  left.ShootShortRange();
  EXPECT_EQ(log->shots.size(), 3u);
  EXPECT_EQ(left.gunIndex, 0);
  scene.StepSeconds(left.RateOfFire() + 0.1f);
  left.ShootShortRange();
  EXPECT_EQ(log->shots.size(), 4u);
  EXPECT_EQ(left.gunIndex, 1);
}

// The fill is the share of reload left for the barrel whose turn is next, not for the one that
// just fired. After the first shot that is barrel 1, still loaded, so 0; after the second it is
// barrel 0, which has just fired, so nearly 1.
TEST(Guns, ReloadIndicatorEmptiesAsTheNextBarrelReloads) {
  WeaponScene scene;
  GameObject* indicator_object = scene.world.CreateObject("LongRangShootIndicator");
  auto* indicator = indicator_object->AddComponent<Image>();
  struct DeckGunIndicator final : ReloadIndicators {
    Image* deck_gun = nullptr;
    Image* ShootIndicator(GunType type) const override {
      return type == GunType::LongRangeGun ? deck_gun : nullptr;
    }
  };
  // The service goes in before Spawn because the gun is expected to hold its indicator as soon as
  // the ship is up.
  scene.world.services().Emplace<ReloadIndicators, DeckGunIndicator>().deck_gun = indicator;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  Gun& deck = WeaponScene::Group(ship, GunType::LongRangeGun);
  ASSERT_EQ(deck.shootIndicator.get(), indicator);
  deck.ShootLongRange({0, 0, 100}, false);
  EXPECT_FLOAT_EQ(indicator->fillAmount(), 0.0f) << "the next barrel is still loaded";
  deck.ShootLongRange({0, 0, 100}, false);
  EXPECT_GT(indicator->fillAmount(), 0.9f) << "the next barrel is the first, reloading";
  // Half of the 6.5 second reload leaves about half the fill; the later 3.5 seconds bring the
  // total to 6.75, past the end.
  scene.StepSeconds(3.25f);
  EXPECT_NEAR(indicator->fillAmount(), 0.5f, 0.05f);
  scene.StepSeconds(3.5f);
  EXPECT_FLOAT_EQ(indicator->fillAmount(), 0.0f);
  deck.RestartGuns();
  EXPECT_EQ(deck.BulletCount, 100);
}

TEST(Guns, DeckGunAimedBeyondItsRangeFiresAtTheRangeLimitOnTheSameLine) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {10, 0, 20});
  auto* log = ship.gameObject().AddComponent<ShotLog>();
  Gun& deck = WeaponScene::Group(ship, GunType::LongRangeGun);
  ASSERT_FLOAT_EQ(deck.MaxRange(), 150.0f);
  // The offset (240, 320) has length 400 and is scaled by 150 / 400 = 0.375 to (90, 120), so the
  // shot goes to x 100, z 140.
  deck.ShootLongRange({10 + 240, 0, 20 + 320}, false);  // 400 away
  ASSERT_EQ(log->shots.size(), 1u);
  const ShotLog::Shot& shot = log->shots[0];
  EXPECT_NEAR(shot.target.x, 10 + 90, 1e-3);
  EXPECT_NEAR(shot.target.z, 20 + 120, 1e-3);
  EXPECT_NEAR(shot.target.y, 0, 1e-3);
  EXPECT_FLOAT_EQ(shot.distance, 150.0f);
  EXPECT_EQ(shot.damage, 20);

  // The ball comes down on the water at the range limit after its flight time.
  const ParticleSystem& splash = *scene.pool->WaterSplashParticles;
  // Splashes are culled by their distance from the camera, so it is moved above the expected point
  // of impact.
  scene.camera_object->transform().SetPosition({100, 20, 140});
  scene.StepSeconds(ball_prefabs::kLongRangeFlightTime + 0.1f);
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->LongRangeBalls), 0);
  EXPECT_NEAR(splash.transform().position().x, 100, 1.5);
  EXPECT_NEAR(splash.transform().position().z, 140, 1.5);
}

TEST(Guns, BroadsideElevationAndMuzzleSpeed) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  auto* log = ship.gameObject().AddComponent<ShotLog>();
  Gun& right = WeaponScene::Group(ship, GunType::RightGuns);
  // Raised by 10 degrees, level, lowered by 5.
  const float pitches[] = {350, 0, 5};
  // A positive pitch points the barrel down, so 5 is logged as -5 and 350 as 10. A level barrel
  // comes out as 360, which has the same sine and cosine as 0.
  const float angles[] = {10, 360, -5};
  for (int i = 0; i < 3; ++i) {
    Transform* spawn = right.Guns[static_cast<std::size_t>(i)]->transform().Find(Gun::kSpawnPath);
    spawn->SetLocalEulerAngles({pitches[i], 0, 0});
  }
  for (int i = 0; i < 3; ++i) right.ShootShortRange();
  ASSERT_EQ(log->shots.size(), 3u);
  // The speed is the same for the three barrels, since it comes from the group's limit of 20
  // degrees and not from each barrel's pitch: sqrt(50 * 10 / sin 40) is about 27.9.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(log->shots[static_cast<std::size_t>(i)].angle, angles[i], 1e-3) << i;
    // Range 50 at the steepest elevation of 20 degrees.
    EXPECT_NEAR(log->shots[static_cast<std::size_t>(i)].speed,
                std::sqrt(50.0f * 10.0f / std::sin(40.0f * 3.14159265f / 180.0f)), 1e-3);
  }
}

// With gravity 10, a flight of 2 seconds over 100 on the level needs a launch tangent of 0.5 * 10
// * 4 / 100 = 0.2, which is 11.31 degrees, and a speed of 100 / (2 * cos 11.31) = 50.99. The
// broadside speed is sqrt(range * 10 / sin(2 * angle)), so 45 degrees and range 50 give sqrt(500).
TEST(Guns, BallisticSolutions) {
  const float angle = GunRPC::ShootingAngle(100, 2, 0);
  EXPECT_NEAR(angle, 11.3099f, 1e-3);
  EXPECT_NEAR(GunRPC::ProjectileSpeed(angle, 100, 2), 50.990f, 1e-2);
  EXPECT_NEAR(Gun::ShortRangeSpeed(45, 50), std::sqrt(500.0f), 1e-3);
  EXPECT_NEAR(Gun::ShortRangeSpeed(15, 100), std::sqrt(2000.0f), 1e-2);
}

TEST(Guns, AiDeckGunTellsAJoiningPlayerItsDamageAndRange) {
  WeaponScene scene;
  ShipController& ai = scene.Spawn(true, {0, 0, 0});
  ShipController& player = scene.Spawn(false, {0, 0, 100});
  Gun& deck = WeaponScene::Group(ai, GunType::LongRangeGun);
  deck.SetDamage(27);
  deck.SetMaxRange(180);
  // Offline the joining player is this one, so the call comes straight back here.
  const net::NetPlayer joiner = scene.net->player();
  // The groups that must stay silent are called first, because a message from the deck gun would
  // already be in the log and spoil the check.
  for (Gun* gun : WeaponScene::Guns(player)) gun->OnPlayerJoined(joiner);
  WeaponScene::Group(ai, GunType::LeftGuns).OnPlayerJoined(joiner);
  EXPECT_FALSE(scene.world.log().Contains("sincAiGun"));
  deck.OnPlayerJoined(joiner);
  EXPECT_TRUE(scene.world.log().Contains("sincAiGun = 27 180"));

  // What a joining peer does with it.
  ai.GetComponent<GunRPC>()->sincAiGun(31, 210);
  EXPECT_EQ(deck.Damage(), 31);
  EXPECT_FLOAT_EQ(deck.MaxRange(), 210);
  // The received values go to the deck gun; this broadside keeps its template damage of 0.
  EXPECT_EQ(WeaponScene::Group(ai, GunType::LeftGuns).Damage(), 0);
}

}  // namespace
}  // namespace bs::weapontest
