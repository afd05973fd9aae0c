#pragma once
// A World with an open sea of 1600 x 1600 units baked for navigation, the game's layers and a
// level goal to count enemies against, for scene tests of the campaign's enemies.

#include "content/ships/offline_ai_ship.h"
#include "engine/core/world.h"
#include "engine/navigation/scene_nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "game/offline/level_goals.h"
#include "scenes/scene_catalog.h"

namespace bs::offlinetest {

inline constexpr float kFrame = World::kDefaultFrameTime;

struct OfflineScene {
  World world;
  LevelGoals* goals = nullptr;

  explicit OfflineScene(int counted = 1) {
    RegisterGameLayers(world);
    PhysicsWorld::Of(world);
    Bake();
    GameObject* level = world.CreateObject("Level 1");
    goals = level->AddComponent<LevelGoals>();
    goals->levelbonus = 100;
    for (int i = 0; i < counted; ++i) goals->MonstersCount.emplace_back(level);
  }

  // Bakes the sea again with the given path finder, for a test that has put land on it.
  void Bake(NavMeshBuild build = BuildNavMesh) {
    BakeSceneNavMesh(world, {-800, 0, -800}, {800, 0, 800}, 0.0f,
                     world.layers().GetMask({"Mountain"}), {}, build);
  }

  GameObject& Player(Vec3 at) {
    GameObject* ship = world.CreateObject("Player ship");
    ship->transform().SetPosition(at);
    return *ship;
  }
};

}  // namespace bs::offlinetest
