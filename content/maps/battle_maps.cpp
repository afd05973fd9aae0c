#include "content/maps/battle_maps.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/art/solid_art.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace bs::content {
namespace {

// A piece of land: a low island with a beach, or a steep mountain of rock.
struct Land {
  float x;
  float z;
  float radius;
  float height;
  bool mountain;
};

// How one map looks and where its ships enter. Free-for-all places stand on a ring round the
// middle, facing inward, so that neighbours are 180 to 360 m apart and the far side 600 m:
// close enough to meet soon and far enough not to enter under each other's guns. The two fleets
// of a team battle enter in lines facing each other across a lane of open sea beside the middle's
// land: a captain steers only toward an enemy it can see past the land, and a ship that gets no
// order keeps its heading, so fleets that entered with land between them would sail onto it.
struct MapLayout {
  const char* name;
  Color water;
  float wave_height;
  float wave_length;
  Color sky;
  Color ambient;
  float ring_radius;
  float ring_turn;  // degrees: where on the ring the first place stands
  int ring_places;
  float fleet_gap;   // metres from the lane's middle to each fleet's line
  float fleet_lane;  // metres aside from the middle of the sea to the lane's middle
  float fleet_turn;  // degrees: the lane's direction, turned from west-east
  std::vector<Land> land;
};

constexpr int kFleetPlaces = 10;
constexpr float kFleetSpacing = 45.0f;

const std::vector<MapLayout>& Layouts() {
  static const std::vector<MapLayout> layouts{
      // A sheltered bay of low green islands in a warm morning light.
      {"SaltmarshBay",
       Color::FromBytes(38, 92, 96),
       0.10f,
       9.0f,
       Color::FromBytes(96, 150, 215),
       Color::FromBytes(82, 76, 64),
       320.0f,
       0.0f,
       12,
       260.0f,
       -405.0f,
       0.0f,
       {{0, 0, 45, 14, false},
        {110, 120, 30, 10, false},
        {-120, -100, 35, 12, false},
        {-60, 150, 22, 8, false},
        {520, 80, 70, 22, false},
        {-480, -300, 60, 18, false}}},
      // A cold fjord between walls of rock: two ridges of mountains cut the middle of the sea.
      {"GreyFjord",
       Color::FromBytes(36, 52, 66),
       0.22f,
       12.0f,
       Color::FromBytes(120, 132, 148),
       Color::FromBytes(58, 64, 74),
       330.0f,
       15.0f,
       12,
       270.0f,
       400.0f,
       0.0f,
       {{-10, 10, 30, 75, true},
        {-15, 105, 22, 55, true},
        {40, -50, 28, 80, true},
        {25, -130, 20, 50, true},
        {480, -200, 55, 95, true},
        {-470, 240, 60, 110, true}}},
      // Bright shallows scattered with small islands and reefs of rock.
      {"CoralReach",
       Color::FromBytes(22, 128, 138),
       0.08f,
       7.0f,
       Color::FromBytes(70, 160, 235),
       Color::FromBytes(90, 90, 84),
       310.0f,
       8.0f,
       14,
       255.0f,
       -420.0f,
       0.0f,
       {{0, 0, 24, 9, false},
        {90, -40, 14, 10, true},
        {-80, 60, 16, 8, false},
        {-30, -130, 18, 7, false},
        {60, 140, 12, 12, true},
        {150, 40, 10, 9, true},
        {-150, -20, 12, 11, true},
        {500, -420, 50, 15, false}}},
      // A strait at dusk between two large islands, with a lone peak in the middle.
      {"EmberStraits",
       Color::FromBytes(40, 40, 78),
       0.16f,
       10.0f,
       Color::FromBytes(196, 112, 84),
       Color::FromBytes(96, 62, 56),
       340.0f,
       22.0f,
       12,
       265.0f,
       -400.0f,
       90.0f,
       {{0, 0, 26, 60, true},
        {0, 600, 140, 30, false},
        {0, -610, 150, 34, false},
        {-110, 120, 20, 9, false},
        {120, -110, 20, 9, false}}},
  };
  return layouts;
}

MaterialHandle WaterMaterial(const MapLayout& layout) {
  auto water = std::make_shared<Material>("Sea", layout.water);
  water->SetName(std::string(layout.name) + " water");
  water->SetFloat("WaveHeight", layout.wave_height);
  water->SetFloat("WaveLength", layout.wave_length);
  return water;
}

MaterialHandle SkyMaterial(const MapLayout& layout) {
  auto sky = std::make_shared<Material>("Sky", layout.sky);
  sky->SetName(std::string(layout.name) + " sky");
  return sky;
}

void AddPlace(World& world, GameObject& group, int index, Vec3 at, float yaw) {
  GameObject* place = world.CreateObject("Spawn " + std::to_string(index + 1), &group);
  place->transform().SetLocalPosition(at);
  place->transform().SetLocalRotation(Quat::Euler(0, yaw, 0));
}

GameObject* BuildMap(World& world, const MapLayout& layout) {
  GameObject* root = world.CreateObject(layout.name);
  const int mountain_layer = world.layers().NameToLayer("Mountain");
  std::uint32_t seed = 1;
  for (const Land& land : layout.land) {
    GameObject* piece =
        world.CreateObject((land.mountain ? "Mountain " : "Island ") + std::to_string(seed), root);
    piece->SetTag("Mountain");
    if (mountain_layer >= 0) piece->SetLayer(mountain_layer);
    piece->transform().SetLocalPosition({land.x, 0, land.z});
    const std::uint32_t art_seed = seed * 7919u + static_cast<std::uint32_t>(layout.ring_places);
    art::AttachSolidArt(world, *piece,
                        land.mountain ? art::BuildRock(art_seed, land.radius, land.height)
                                      : art::BuildIsland(art_seed, land.radius, land.height));
    ++seed;
  }

  GameObject* ring = world.CreateObject("SpawnPositions", root);
  for (int i = 0; i < layout.ring_places; ++i) {
    const float angle = layout.ring_turn + 360.0f * static_cast<float>(i) / layout.ring_places;
    const Vec3 at = Quat::Euler(0, angle, 0) * Vec3{0, 0, layout.ring_radius};
    AddPlace(world, *ring, i, at, angle + 180.0f);
  }

  GameObject* red = world.CreateObject("SpawnPositionsTeamRed", root);
  GameObject* blue = world.CreateObject("SpawnPositionsTeamBlue", root);
  const Quat lane = Quat::Euler(0, layout.fleet_turn, 0);
  for (int i = 0; i < kFleetPlaces; ++i) {
    // From the middle of the line outward, so a small fleet sails close together.
    const float along = kFleetSpacing * static_cast<float>((i + 1) / 2) * (i % 2 == 0 ? 1 : -1);
    AddPlace(world, *red, i, lane * Vec3{-layout.fleet_gap, 0, layout.fleet_lane + along},
             layout.fleet_turn + 90.0f);
    AddPlace(world, *blue, i, lane * Vec3{layout.fleet_gap, 0, layout.fleet_lane - along},
             layout.fleet_turn + 270.0f);
  }
  return root;
}

}  // namespace

std::vector<Map> BattleMaps() {
  std::vector<Map> maps;
  for (const MapLayout& layout : Layouts()) {
    maps.push_back({layout.name, WaterMaterial(layout), SkyMaterial(layout), layout.ambient});
  }
  return maps;
}

void RegisterMapPrefabs(World& world) {
  for (const MapLayout& layout : Layouts()) {
    world.prefabs().Register(layout.name, [&layout](World& w) { return BuildMap(w, layout); });
  }
}

}  // namespace bs::content
