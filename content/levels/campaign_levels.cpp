/*
 * Builds all the campaign's levels in one pass from a table with a row for each. For each row,
 * BuildCampaignLevels makes a hidden level object, fills it with islands, an enemies group and a
 * start point, and makes a separate hidden route of buoys. BuildEnemies also enters each enemy in
 * the level's LevelGoals, so that component must exist before the enemies are placed. Positions
 * come from formulas on the level and item index, so the same table gives the same layout each
 * time.
 */
#include "content/levels/campaign_levels.h"

#include <cmath>
#include <string>

#include "content/art/art_material.h"
#include "content/art/solid_art.h"
#include "content/creatures/sea_creatures.h"
#include "content/ships/offline_ai_ship.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "game/offline/level_goals.h"

namespace bs::content {
namespace {

// One level's layout: a strait of islands between the start and the enemy line, the enemy
// ships and creatures spread across it, and what its win pays.
struct LevelLayout {
  int ships;
  int serpents;
  int krakens;
  int islands;
  int enemy_health;
  int enemy_damage;
  int levelbonus;
  const char* ship_name;
};

// Each row follows LevelLayout's field order: level 1 has one ship, no creatures, two islands,
// enemy health 80, damage 8, a bonus of 200 and the ship "Etruscan". Raising kCampaignLevelCount
// without adding rows would leave zeroed levels with a null ship_name.
constexpr LevelLayout kLayouts[kCampaignLevelCount] = {
    {1, 0, 0, 2, 80, 8, 200, "Etruscan"},       {2, 0, 0, 3, 90, 9, 250, "Etruscan"},
    {1, 1, 0, 3, 100, 10, 300, "greek_scout"},  {2, 0, 1, 4, 110, 11, 350, "greek_scout"},
    {2, 1, 1, 4, 120, 12, 400, "dying_gull"},   {3, 1, 0, 5, 130, 13, 450, "chinese_junk"},
    {3, 0, 2, 5, 140, 14, 500, "chinese_junk"}, {3, 2, 1, 6, 150, 15, 600, "empress"},
    {4, 1, 2, 6, 160, 16, 700, "empress"},      {4, 2, 2, 7, 180, 18, 800, "nina"},
};

constexpr float kStartZ = -320.0f;
constexpr float kEnemyZ = 60.0f;
constexpr float kBuoySpacing = 40.0f;
const Color kBuoyColor = Color::FromBytes(230, 90, 30);

GameObject* Placed(World& world, const std::string& name, GameObject* parent, Vec3 at,
                   float yaw = 0.0f) {
  GameObject* object = world.CreateObject(name, parent);
  object->transform().SetLocalPosition(at);
  object->transform().SetLocalRotation(Quat::Euler(0, yaw, 0));
  return object;
}

// Islands to both sides of the way from the start to the enemies, in the middle of the sea,
// each level with its own seeds.
void BuildIslands(World& world, GameObject& level, int index, const LevelLayout& layout) {
  const int layer = world.layers().NameToLayer("Mountain");
  for (int i = 0; i < layout.islands; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    // The distance to the side cycles through 70, 105 and 140, and the level index shifts where
    // the cycle starts. Level 1 puts its two islands at x -70, z -200 and at x 105, z -35.
    const float x = side * (70.0f + 35.0f * static_cast<float>((i + index) % 3));
    const float z = -200.0f + 330.0f * static_cast<float>(i) / static_cast<float>(layout.islands);
    // No two islands of the campaign share a seed: with these multipliers, a clash between levels
    // would need island indices 31 apart.
    const std::uint32_t seed = static_cast<std::uint32_t>(index * 31 + i * 7 + 1);
    GameObject* island = Placed(world, "Island " + std::to_string(i + 1), &level, {x, 0, z});
    island->SetTag("Mountain");
    const float radius = 30.0f + 8.0f * static_cast<float>((i * 5 + index) % 4);
    art::AttachSolidArt(world, *island, art::BuildIsland(seed, radius, 14.0f + radius * 0.3f));
    // Set after the art is attached, so that children the art adds get the layer too. If the World
    // has no "Mountain" layer, the island keeps its own layer and only the tag marks it.
    if (layer >= 0) island->SetLayerRecursively(layer);
  }
}

void BuildEnemies(World& world, GameObject& enemies, const LevelLayout& layout, LevelGoals& goals) {
  const int total = layout.ships + layout.serpents + layout.krakens;
  int slot = 0;
  // Ships, serpents and krakens share one slot counter, so they form a single line in that order.
  // Level 4 has three enemies, at x -160, 0 and 160 and z 60, 110 and 60. A lone enemy stands at x
  // 0, which also avoids dividing by zero. They are turned to face the start, and an enemy that
  // skipped this step would not be counted in the goals.
  const auto place = [&](GameObject* enemy) {
    const float spread =
        total > 1 ? static_cast<float>(slot) / static_cast<float>(total - 1) : 0.5f;
    enemy->transform().SetLocalPosition(
        {-160.0f + 320.0f * spread, 0.0f, kEnemyZ + 50.0f * static_cast<float>(slot % 2)});
    enemy->transform().SetLocalRotation(Quat::Euler(0, 180.0f, 0));
    goals.MonstersCount.emplace_back(enemy);
    ++slot;
  };
  for (int i = 0; i < layout.ships; ++i) {
    // The row's health and damage go to the ships alone; the creatures below are built without
    // them.
    place(BuildOfflineAiShip(world, layout.ship_name,
                             {.health = layout.enemy_health, .damage = layout.enemy_damage},
                             &enemies));
  }
  for (int i = 0; i < layout.serpents; ++i) {
    place(BuildSeaCreature(world, CreatureKind::kSerpent, &enemies));
  }
  for (int i = 0; i < layout.krakens; ++i) {
    place(BuildSeaCreature(world, CreatureKind::kKraken, &enemies));
  }
}

GameObject* BuildRoute(World& world, int index) {
  GameObject* route = world.CreateObject("Route " + std::to_string(index + 1));
  // The route is not a child of its level, so it has to be hidden, and later shown, on its own.
  route->SetActive(false);
  const MeshHandle buoy = MeshShapes::Cylinder(1.2f, 0.2f, 3.0f, 8, kBuoyColor);
  // Marks run from z -280 to 0 in steps of 40, eight in all, which keeps them clear of both the
  // start and the enemy line.
  for (float z = kStartZ + kBuoySpacing; z < kEnemyZ - kBuoySpacing; z += kBuoySpacing) {
    // The way weaves between the islands.
    const float x = 20.0f * std::sin(z * 0.02f + static_cast<float>(index));
    GameObject* mark = Placed(world, "Buoy", route, {x, 0.5f, z});
    mark->AddComponent<MeshFilter>(buoy);
    mark->AddComponent<MeshRenderer>()->SetSharedMaterial(art::VertexColorMaterial(world));
  }
  return route;
}

}  // namespace

CampaignLevels BuildCampaignLevels(World& world) {
  World::BuildScope build(world);
  CampaignLevels campaign;
  for (int index = 0; index < kCampaignLevelCount; ++index) {
    const LevelLayout& layout = kLayouts[index];
    const std::string number = std::to_string(index + 1);
    GameObject* level = world.CreateObject("Level " + number);
    level->SetActive(false);
    auto* goals = level->AddComponent<LevelGoals>();
    goals->levelbonus = layout.levelbonus;
    BuildIslands(world, *level, index, layout);
    GameObject* enemies = world.CreateObject("Enemies", level);
    BuildEnemies(world, *enemies, layout, *goals);
    GameObject* start = Placed(world, "Start " + number, level, {0, 0, kStartZ});
    // Each list grows by one per pass, so one index means the same level in all four. Indices
    // start at 0 and object names at 1.
    campaign.levels.emplace_back(level);
    campaign.routes.emplace_back(BuildRoute(world, index));
    campaign.starts.emplace_back(start);
    campaign.enemies.emplace_back(enemies);
  }
  return campaign;
}

}  // namespace bs::content
