#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/maps/battle_maps.h"
#include "engine/core/world.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/physics_world.h"
#include "scenes/prefab_catalog.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

// A ship's hull reaches about this far from its place; a place this much clear of every piece of
// land never enters a ship into an island.
constexpr float kShipReach = 40.0f;

class BattleMapsTest : public ::testing::Test {
 protected:
  BattleMapsTest() {
    RegisterGameLayers(world_);
    RegisterPrefabs(world_);
  }

  GameObject& Build(const std::string& name) {
    GameObject* map = world_.prefabs().Instantiate(name);
    EXPECT_NE(map, nullptr) << name;
    world_.Step(0.02f);
    return *map;
  }

  std::vector<Transform*> Places(GameObject& map, const std::string& group) {
    std::vector<Transform*> places;
    if (Transform* holder = map.transform().Find(group)) {
      for (int i = 0; i < holder->childCount(); ++i) places.push_back(holder->GetChild(i));
    }
    return places;
  }

  World world_;
};

TEST_F(BattleMapsTest, EveryMapHasItsOwnLookAndAnObjectUnderItsName) {
  const std::vector<Map> maps = content::BattleMaps();
  ASSERT_GE(maps.size(), 4u);
  std::set<std::string> names;
  std::set<float> skies;
  std::set<float> ambients;
  for (const Map& map : maps) {
    names.insert(map.MapName);
    ASSERT_TRUE(map.WaterMaterial && map.SkyBoxMaterial) << map.MapName;
    EXPECT_EQ(map.WaterMaterial->shader(), "Sea");
    EXPECT_EQ(map.SkyBoxMaterial->shader(), "Sky");
    skies.insert(map.SkyBoxMaterial->color().r + 2 * map.SkyBoxMaterial->color().g);
    ambients.insert(map.AmbientColor.r + 2 * map.AmbientColor.b);
    EXPECT_EQ(Build(map.MapName).name(), map.MapName);
  }
  EXPECT_EQ(names.size(), maps.size());
  EXPECT_EQ(skies.size(), maps.size());
  EXPECT_EQ(ambients.size(), maps.size());
}

TEST_F(BattleMapsTest, ShipsEnterOnOpenWaterWithNeighboursCloseEnoughToMeet) {
  const LayerMask mountains = LayerBit(world_.layers().NameToLayer("Mountain"));
  for (const Map& record : content::BattleMaps()) {
    GameObject& map = Build(record.MapName);
    const std::vector<Transform*> ring = Places(map, "SpawnPositions");
    EXPECT_GE(ring.size(), 10u) << record.MapName;
    for (const char* fleet : {"SpawnPositionsTeamRed", "SpawnPositionsTeamBlue"}) {
      EXPECT_EQ(Places(map, fleet).size(), 10u) << record.MapName << " " << fleet;
    }
    std::vector<Transform*> all = ring;
    for (const char* fleet : {"SpawnPositionsTeamRed", "SpawnPositionsTeamBlue"}) {
      for (Transform* place : Places(map, fleet)) all.push_back(place);
    }
    for (Transform* place : all) {
      const Vec3 at = place->position();
      EXPECT_TRUE(PhysicsWorld::Of(world_).OverlapSphere(at, kShipReach, mountains).empty())
          << record.MapName << " " << place->parent()->gameObject().name() << " "
          << place->gameObject().name();
      // Facing the middle of the sea or the other fleet: never out to the open edge.
      EXPECT_LT(Vec3::Dot(place->forward(), Vec3{at.x, 0, at.z}.normalized()), 0.0f)
          << record.MapName << " " << place->gameObject().name();
    }
    // A free-for-all place qualifies when the nearest ship is between 200 and 500 m away: every
    // place has neighbours in that band.
    for (Transform* place : ring) {
      int in_band = 0;
      for (Transform* other : ring) {
        const float d = Vec3::Distance(place->position(), other->position());
        in_band += d > 200.0f && d < 500.0f ? 1 : 0;
      }
      EXPECT_GE(in_band, 2) << record.MapName << " " << place->gameObject().name();
    }
    world_.Destroy(&map);
    world_.Step(0.02f);
  }
}

TEST_F(BattleMapsTest, TheLandInTheMiddleStopsBallsAndIsTaggedForTheCaptainsCourses) {
  const LayerMask mountains = LayerBit(world_.layers().NameToLayer("Mountain"));
  for (const Map& record : content::BattleMaps()) {
    GameObject& map = Build(record.MapName);
    int land = 0;
    for (int i = 0; i < map.transform().childCount(); ++i) {
      GameObject& piece = map.transform().GetChild(i)->gameObject();
      if (!piece.CompareTag("Mountain")) continue;
      ++land;
      EXPECT_EQ(world_.layers().LayerToName(piece.layer()), "Mountain");
      // A shot low over the water straight across the piece meets it.
      const Vec3 at = piece.transform().position();
      EXPECT_TRUE(
          PhysicsWorld::Of(world_).Linecast(at + Vec3{-300, 3, 0}, at + Vec3{300, 3, 0}, mountains))
          << record.MapName << " " << piece.name();
    }
    EXPECT_GE(land, 5) << record.MapName;
    // Across the middle of the sea, from one side to the other.
    EXPECT_TRUE(PhysicsWorld::Of(world_).Linecast({-250, 3, 0}, {250, 3, 0}, mountains))
        << record.MapName;
    world_.Destroy(&map);
    world_.Step(0.02f);
  }
}

TEST_F(BattleMapsTest, TheFleetsFaceEachOtherAcrossOpenSea) {
  // A captain turns only toward an enemy it sees past the land, and a ship without orders keeps
  // its heading: every ship of a fleet sees the ship facing it and sails clear to the other line.
  const LayerMask mountains = LayerBit(world_.layers().NameToLayer("Mountain"));
  const PhysicsWorld& physics = PhysicsWorld::Of(world_);
  for (const Map& record : content::BattleMaps()) {
    GameObject& map = Build(record.MapName);
    const std::vector<Transform*> red = Places(map, "SpawnPositionsTeamRed");
    const std::vector<Transform*> blue = Places(map, "SpawnPositionsTeamBlue");
    ASSERT_EQ(red.size(), blue.size()) << record.MapName;
    for (Transform* mine : red) {
      for (Transform* theirs : blue) {
        EXPECT_FALSE(physics.Linecast(mine->position() + Vec3{0, 3, 0},
                                      theirs->position() + Vec3{0, 3, 0}, mountains))
            << record.MapName << " " << mine->gameObject().name() << " and "
            << theirs->gameObject().name();
      }
    }
    const float sail = Vec3::Distance(red[0]->position(), blue[0]->position());
    for (const std::vector<Transform*>* fleet : {&red, &blue}) {
      for (Transform* place : *fleet) {
        for (float aside : {-kShipReach / 2, kShipReach / 2}) {
          const Vec3 start = place->position() + Vec3{0, 3, 0} + place->right() * aside;
          EXPECT_FALSE(physics.Linecast(start, start + place->forward() * sail, mountains))
              << record.MapName << " " << place->parent()->gameObject().name() << " "
              << place->gameObject().name();
        }
      }
    }
    world_.Destroy(&map);
    world_.Step(0.02f);
  }
}

}  // namespace
}  // namespace bs
