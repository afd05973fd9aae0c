#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/maps/battle_maps.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/quality_settings.h"
#include "engine/graphics/render_settings.h"
#include "engine/prefs/preferences.h"
#include "game/accounts/utc_clock.h"
#include "game/core/game_data.h"
#include "game/data/secure_prefs.h"
#include "game/online/battle_map.h"
#include "game/online/match_control.h"
#include "game/online/sea_water.h"
#include "game/ships/ship_camera_input.h"
#include "scenes/prefab_catalog.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int64_t kNoon = 1798200000000;  // a fixed moment, so that times are exact

// One list serves both interfaces, so the order of match and camera calls is kept. The death
// camera entry also notes whether the ship was still active at that moment; the long-range button
// is not recorded.
struct Recorder : MatchControl, ShipCameraInput {
  void MapEnd() override { calls.push_back("MapEnd"); }
  void ChangeMap() override { calls.push_back("ChangeMap"); }
  void LongRangBtn(GameObject&) override {}
  void DeathCamera(GameObject& ship) override {
    calls.push_back("DeathCamera " + ship.name() + (ship.activeSelf() ? " afloat" : " hidden"));
  }
  std::vector<std::string> calls;
};

class BattleMapTest : public ::testing::Test {
 protected:
  explicit BattleMapTest(int quality = 2) {
    RegisterGameLayers(world_);
    RegisterPrefabs(world_);
    // Stored before the map component is switched on, because the quality tests read the resulting
    // level without taking a step.
    SecurePrefs::SetInt(world_, "Quality", quality);
    world_.Context<UtcClock>().Set(kNoon);
    world_.services().Provide<MatchControl>(recorder_);
    world_.services().Provide<ShipCameraInput>(recorder_);
    // A test map: eight places on a line from the middle, 0, 100, 200 ... 700 m out.
    world_.prefabs().Register("LineMap", [](World& w) {
      GameObject* root = w.CreateObject("LineMap");
      GameObject* places = w.CreateObject("SpawnPositions", root);
      for (int i = 0; i < 8; ++i) {
        w.CreateObject("Spawn " + std::to_string(i), places)
            ->transform()
            .SetLocalPosition({100.0f * static_cast<float>(i), 0, 0});
      }
      return root;
    });

    GameObject* sea = world_.CreateObject("Sea");
    sea->AddComponent<MeshRenderer>();
    water_ = sea->AddComponent<SeaWater>();
    GameObject* holder = world_.CreateObject("_Scripts");
    // Kept inactive until the maps and the water are assigned, so the component does not start
    // with them unset.
    holder->SetActive(false);
    map_ = holder->AddComponent<BattleMap>();
    map_->Maps = content::BattleMaps();
    // Added last, which is what LineMap() relies on to find its index.
    map_->Maps.push_back({"LineMap", nullptr, nullptr, Color::black()});
    map_->WaterGO = water_;
    holder->SetActive(true);
  }

  // Ships are entered in the shared list because the map looks there for the ones to keep away
  // from.
  GameObject& Ship(const std::string& name, Vec3 at) {
    GameObject* ship = world_.CreateObject(name);
    ship->transform().SetPosition(at);
    GameData::Of(world_).ALL_SHIPS.push_back(ship);
    return *ship;
  }

  int LineMap() const { return static_cast<int>(map_->Maps.size()) - 1; }
  // Gives -1 for null or an unknown place, so a wrong result shows up in the collected sets
  // instead of being lost.
  int IndexOf(Transform* place) const {
    for (std::size_t i = 0; i < map_->SpawnPlaces.size(); ++i) {
      if (&map_->SpawnPlaces[i]->transform() == place) return static_cast<int>(i);
    }
    return -1;
  }

  World world_;
  Recorder recorder_;
  SeaWater* water_ = nullptr;
  BattleMap* map_ = nullptr;
};

TEST_F(BattleMapTest, TheChosenPortIsBuiltWhateverIndexTheRotationSends) {
  Preferences::Of(world_).SetInt("CurrentMap", 1);
  // The stored choice 1 wins over the index 3 passed in, and MapsIndex follows the map that was
  // really built.
  map_->CreateMap(3);
  world_.Step(kFrame);
  const Map& chosen = map_->Maps[1];
  ASSERT_NE(map_->CurrentMap.get(), nullptr);
  EXPECT_EQ(map_->CurrentMap->name(), chosen.MapName);
  EXPECT_EQ(map_->MapsIndex, 1);
  EXPECT_GE(map_->SpawnPlaces.size(), 10u);
  EXPECT_NE(map_->SpawnPlacesRedTeam.get(), nullptr);
  EXPECT_NE(map_->SpawnPlacesBlueTeam.get(), nullptr);
  EXPECT_EQ(RenderSettings::Of(world_).skybox, chosen.SkyBoxMaterial);
  auto* renderer = water_->GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer->sharedMaterial());
  EXPECT_EQ(renderer->sharedMaterial()->shader(), "Sea");
  EXPECT_NE(renderer->sharedMaterial(), chosen.WaterMaterial) << "the record stays untouched";

  // The next build replaces the map; a preview changes what the next choice stores.
  map_->ShowPorts(2);
  world_.Step(kFrame);
  // The tag is counted in the whole world, while three children of the new map are not mountains.
  // Mountains left from the first map would make the count too high.
  EXPECT_EQ(world_.FindObjectsWithTag("Mountain").size(),
            world_.Find(map_->Maps[2].MapName)->transform().childCount() - 3);
  // The preview did not store anything that this test relies on; this call is what writes the
  // previewed map 2 as the choice.
  map_->UseThisMap();
  EXPECT_EQ(Preferences::Of(world_).GetInt("CurrentMap"), 2);
  EXPECT_EQ(map_->MapsIndex, 2);
}

TEST_F(BattleMapTest, TheRotationWrapsAfterTheLastMap) {
  map_->MapsIndex = LineMap();
  // Each call moves MapsIndex on and returns it: from the last map to 0, then to 1.
  EXPECT_EQ(map_->GetNextMapIndex(), 0);
  EXPECT_EQ(map_->GetNextMapIndex(), 1);
  EXPECT_EQ(map_->MapsIndex, 1);
}

TEST_F(BattleMapTest, BeforeAnyMapThereIsNoSpawnPlace) {
  EXPECT_EQ(map_->GetEmtySpawnPoint(), nullptr);
}

TEST_F(BattleMapTest, WithNoShipAfloatThePlaceIsOneOfTheFirstSix) {
  // The stored choice makes even CreateRandomMap build the line map, so the distances below are
  // known.
  Preferences::Of(world_).SetInt("CurrentMap", LineMap());
  map_->CreateRandomMap();
  // The sunk ship is in the list but inactive, so it must not count as a ship to keep away from.
  Ship("sunk", {0, 0, 0}).SetActive(false);
  std::set<int> seen;
  // With even draws, the chance of missing one of six places in 300 tries is negligible, so the
  // exact set can be expected.
  for (int i = 0; i < 300; ++i) seen.insert(IndexOf(map_->GetEmtySpawnPoint()));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(BattleMapTest, APlaceQualifiesOnlyStrictlyBetween200And500MetresFromTheNearestShip) {
  Preferences::Of(world_).SetInt("CurrentMap", LineMap());
  map_->CreateRandomMap();
  // Places 200 and 500 m from the ship are exactly on the limits; 300 and 400 m are inside.
  Ship("ship", {0, 0, 0});
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(IndexOf(map_->GetEmtySpawnPoint()));
  // Places 0 to 2 are at most 200 m away and places 5 to 7 at least 500 m, which leaves 3 and 4.
  EXPECT_EQ(seen, (std::set<int>{3, 4}));
  // With ships at 300 and 600 m too, every place is within 200 m of one: one of the first six.
  Ship("second", {300, 0, 0});
  Ship("third", {600, 0, 0});
  // Now the nearest ship is at most 100 m from any place: the one at 400 m has the ship at 300 m,
  // and the one at 700 m has the ship at 600 m. None qualifies, so the fallback is used.
  seen.clear();
  for (int i = 0; i < 300; ++i) seen.insert(IndexOf(map_->GetEmtySpawnPoint()));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(BattleMapClock, RemainingTimeShowsMinutesAndTwoDigitSeconds) {
  EXPECT_EQ(BattleMap::FormatTime(BattleMap::Clock{65000}), "1:05");
  EXPECT_EQ(BattleMap::FormatTime(BattleMap::Clock{9000}), "0:09");
  // Part seconds are dropped, not rounded: 9999 ms still shows nine seconds.
  EXPECT_EQ(BattleMap::FormatTime(BattleMap::Clock{9999}), "0:09");
  EXPECT_EQ(BattleMap::FormatTime(BattleMap::Clock{599000}), "9:59");
}

TEST_F(BattleMapTest, TheMatchEndsOnTheFirstTickAfterTheRemainingTimeWentToZero) {
  // The argument is the end moment in milliseconds, not a length. The first tick comes at once, so
  // the remaining 2.5 s can be read as 2 without a step.
  map_->StartMapTimer(kNoon + 2500);
  EXPECT_EQ(map_->GetMapTimeInSeconds(), 2);
  // Ticks at 0, 1, 2 and 3 s compute 2.5, 1.5, 0.5 and -0.5 s; the tick at 4 s ends the match.
  world_.StepSeconds(3.9f);
  EXPECT_TRUE(recorder_.calls.empty());
  // The last tick left -0.5 s, which reads as -1: the value is rounded down, where truncation
  // would give 0.
  EXPECT_EQ(map_->GetMapTimeInSeconds(), -1);
  world_.StepSeconds(0.2f);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"MapEnd"});
  // Three more seconds would bring further calls if the countdown kept ticking after the end.
  world_.StepSeconds(3.0f);
  EXPECT_EQ(recorder_.calls.size(), 1u);
}

TEST_F(BattleMapTest, ThePauseHidesTheShipsOnceBelowFiveSecondsTheLocalCameraFirst) {
  GameObject& mine = Ship("mine", {0, 0, 0});
  GameObject& other = Ship("other", {50, 0, 0});
  // Only the local ship gets the death camera, so the single entry expected below names this one
  // and not the other.
  GameData::Of(world_).MY_SHIP = &mine;
  map_->StartNextMap(kNoon + 7200);
  // Ticks compute 7.2, 6.2, 5.2 and then 4.2 s at the tick of 3 s, which hides the ships.
  world_.StepSeconds(2.9f);
  EXPECT_TRUE(mine.activeSelf());
  world_.StepSeconds(0.2f);
  // The word afloat shows that the camera was called while the ship was still active, before it
  // was hidden.
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"DeathCamera mine afloat"});
  EXPECT_FALSE(mine.activeSelf());
  EXPECT_FALSE(other.activeSelf());
  // Shown again by hand: the ticks at 4 and 5 s are also below five seconds, and they must not
  // hide it a second time.
  mine.SetActive(true);
  world_.StepSeconds(2.0f);
  EXPECT_TRUE(mine.activeSelf()) << "hidden once";
  // This reaches 9.1 s. The tick at 8 s computes -0.8 s and the one at 9 s asks for the next map,
  // the same one-tick delay as at the end of a match.
  world_.StepSeconds(4.0f);
  EXPECT_EQ(recorder_.calls.back(), "ChangeMap");
  EXPECT_EQ(map_->MapNextTimeLeft.count() <= 0, true);
}

TEST_F(BattleMapTest, StartingOneCountdownStopsTheOther) {
  map_->StartMapTimer(kNoon + 1000);
  map_->StartNextMap(kNoon + 60000);
  // The first countdown would have ended the match by 3 s, while the second still has 55 s left,
  // so any call here comes from a countdown that was not stopped.
  world_.StepSeconds(5.0f);
  EXPECT_TRUE(recorder_.calls.empty());
}

// Hands the parameter to the fixture's constructor, because the graphics level is applied while
// the fixture is being built and a change in the test body would come too late.
class QualityTest : public BattleMapTest, public ::testing::WithParamInterface<int> {
 protected:
  QualityTest() : BattleMapTest(GetParam()) {}
};

TEST_P(QualityTest, TheGraphicsLevelSetsTheEngineAndTheWatersMode) {
  const int q = GetParam();
  EXPECT_EQ(QualitySettings::Of(world_).GetQualityLevel(), q);
  // The water starts reflective, as the scene sets it; only levels 1 to 3 decide.
  EXPECT_EQ(water_->mode(), q == 1 ? SeaWater::Mode::kSimple : SeaWater::Mode::kReflective);
}

INSTANTIATE_TEST_SUITE_P(Levels, QualityTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace bs
